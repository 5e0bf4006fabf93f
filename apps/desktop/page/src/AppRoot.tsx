export function AppRoot() {
  return <main className="app-root">Quillmark AI</main>;
}
