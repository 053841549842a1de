// Shown until the web interface is built into the program: it proves the command bridge works
// by asking the core for its version.
const status = document.getElementById("status");
window.webkit?.messageHandlers?.quorvane?.postMessage({ cmd: "app_info", args: {} }).then((reply) => {
  if (reply?.ok) status.textContent = `Quorvane ${reply.value?.version ?? ""}: the interface is not built into this program yet.`;
});
