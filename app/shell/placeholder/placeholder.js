// Shown until the web interface is built into the program: it proves the command bridge works
// by asking the core for its version.
const status = document.getElementById("status");
window.__QUORVANE__?.invoke("app_info").then(
  (info) => { status.textContent = `Quorvane ${info?.version ?? ""}: the interface is not built into this program yet.`; },
  () => {},
);
