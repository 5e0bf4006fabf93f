/// <reference types="vite/client" />

declare module 'virtual:third-party-notices' {
  const notices: string;
  export default notices;
}
