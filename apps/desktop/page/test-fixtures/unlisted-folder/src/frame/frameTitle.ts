export const frameTitle = 'Quillmark AI';
