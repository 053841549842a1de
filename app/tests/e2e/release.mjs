// Releases for window tests of the updater: an install folder of this build for the program to
// run from, and the local HTTPS release server of app/tests/support/test-release offering signed
// packages of another folder.
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { debugBuild, programPath } from "./driver.mjs";

const source = fileURLToPath(new URL("../../../", import.meta.url));
const script = join(source, "app/tests/support/test-release");

// This build installed under `prefix` by its own install step, marker file included, so the
// program started from there has an install folder for the updater to replace.
export function installBuild(prefix) {
  execFileSync("cmake", ["--install", dirname(dirname(programPath)), "--prefix", prefix], { stdio: "ignore" });
  return join(prefix, "bin", "quorvane");
}

// A small folder with what a package must hold; nothing runs it.
export function releaseFolder(dir, version) {
  mkdirSync(join(dir, "bin"), { recursive: true });
  writeFileSync(join(dir, "bin", "quorvane"), `#!/bin/sh\necho ${version}\n`);
  chmodSync(join(dir, "bin", "quorvane"), 0o755);
  writeFileSync(join(dir, "bin", "quorvane-memory"), `memory ${version}`);
  writeFileSync(join(dir, "quorvane.install"), `${version}\n`);
  return dir;
}

// Starts the server on a fresh CA under `dir`, and a fresh key pair for a Debug build, else the
// pair in QUORVANE_RELEASE_KEYS that the build was configured with; `env` points the program at
// it: a Debug build takes the CA and key from there, any other build finds the CA in its system
// store (program-run.sh).
export async function startReleaseServer(dir) {
  const tls = join(dir, "tls");
  const keys = debugBuild ? join(dir, "keys") : process.env.QUORVANE_RELEASE_KEYS;
  if (!keys) throw new Error("QUORVANE_RELEASE_KEYS must name the key pair this build was configured with");
  const www = join(dir, "www");
  mkdirSync(www, { recursive: true });
  execFileSync(script, ["tls", tls]);
  const publicKey = debugBuild ? execFileSync(script, ["keys", keys], { encoding: "utf8" }).trim() : null;
  const server = spawn(script, ["serve", www, tls], { stdio: ["pipe", "pipe", "inherit"] });
  const port = await new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (d) => {
      out += d;
      const match = /^port (\d+)\n/.exec(out);
      if (match) resolve(Number(match[1]));
    });
    server.on("exit", (code) => reject(new Error(`the release server ended with ${code}`)));
  });
  const baseUrl = `https://127.0.0.1:${port}`;
  return {
    env: debugBuild
      ? { QUORVANE_UPDATE_BASE_URL: baseUrl, QUORVANE_UPDATE_TEST_CA: join(tls, "ca.pem"), QUORVANE_UPDATE_TEST_PUBLIC_KEY: publicKey }
      : { QUORVANE_UPDATE_BASE_URL: baseUrl, QUORVANE_TRUSTED_CA: join(tls, "ca.pem") },
    // Packs and signs `folder` as `version` and offers it on the stable channel.
    publish(folder, version, notes) {
      const name = `quorvane-${version}.tar.gz`;
      const pkg = join(www, name);
      execFileSync(join(source, "scripts/pack-release"), [folder, pkg]);
      execFileSync(script, ["sign", join(keys, "release.key"), pkg, version]);
      execFileSync(script, ["manifest", join(www, "stable", "latest.json"), version, `${baseUrl}/${name}`,
        `${pkg}.minisig`, notes]);
    },
    stop() {
      server.stdin.end();
    },
  };
}
