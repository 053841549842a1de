// One MCP conversation with a fold member's own `quorvane-memory serve`, as its agent would hold
// it: started in the member's worktree with the member's fold variables; answers the replies by id.
import { execFileSync } from "node:child_process";

export function serveAsMember(program, cwd, env, requests) {
  const lines = [
    { jsonrpc: "2.0", id: 0, method: "initialize",
      params: { protocolVersion: "2025-06-18", capabilities: {}, clientInfo: { name: "e2e", version: "1" } } },
    { jsonrpc: "2.0", method: "notifications/initialized" },
    ...requests.map((params, i) => ({ jsonrpc: "2.0", id: i + 1, method: "tools/call", params })),
  ];
  const out = execFileSync(program, ["serve"], {
    cwd,
    env: { ...env, QUORVANE_SESSION_ID: "e2e-pane", ASAN_OPTIONS: "detect_leaks=0" },
    input: lines.map((l) => JSON.stringify(l)).join("\n") + "\n",
    encoding: "utf8",
  });
  const replies = new Map();
  for (const line of out.split("\n").filter(Boolean)) {
    const message = JSON.parse(line);
    replies.set(message.id, message);
  }
  return replies;
}
