// Signed test releases for window tests of the updater, over the same scripts the C++ tests use
// (test-release and scripts/pack-release): a local HTTPS server on 127.0.0.1 with its own CA, a
// minisign key pair, and packages made from install folders.
//
//   const server = await startReleaseServer(folder);
//   installProgram(join(folder, "quorvane"));          // the install step into a prefix
//   server.publish(releaseFolder, "0.2.0", { notes: "…" });
//   server.env: QUORVANE_UPDATE_BASE_URL = server.baseUrl, and for a Debug build of the program
//        QUORVANE_UPDATE_TEST_CA = server.caFile, QUORVANE_UPDATE_TEST_PUBLIC_KEY = server.publicKey;
//        for any other build QUORVANE_TRUSTED_CA = server.caFile, which the window tests' driver
//        puts in the program's system store
//   server.stop();
//
// A Debug build takes the key from its environment, so each server makes a fresh pair; any other
// build checks against the key it was configured with, whose pair QUORVANE_RELEASE_KEYS names.

import { execFileSync, spawn } from "node:child_process";
import { mkdirSync, readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const script = join(here, "test-release");
const packRelease = join(here, "..", "..", "..", "scripts", "pack-release");

// Runs the install step of the build tree holding QUORVANE_BIN_DIR into `prefix`.
export function installProgram(prefix) {
  const bin = process.env.QUORVANE_BIN_DIR;
  if (!bin) throw new Error("QUORVANE_BIN_DIR must name the build tree's bin folder");
  execFileSync("cmake", ["--install", dirname(bin), "--prefix", prefix], { stdio: "ignore" });
}

export async function startReleaseServer(folder) {
  const debug = process.env.QUORVANE_BUILD_TYPE === "Debug";
  const tls = join(folder, "tls");
  const keys = debug ? join(folder, "keys") : process.env.QUORVANE_RELEASE_KEYS;
  if (!keys) throw new Error("QUORVANE_RELEASE_KEYS must name the key pair this build was configured with");
  const www = join(folder, "www");
  mkdirSync(www, { recursive: true });
  execFileSync(script, ["tls", tls]);
  const publicKey = debug
    ? execFileSync(script, ["keys", keys], { encoding: "utf8" }).trim()
    : readFileSync(join(keys, "release.pub"), "utf8").trim().split("\n").at(-1);
  const child = spawn(script, ["serve", www, tls], { stdio: ["pipe", "pipe", "inherit"] });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    child.stdout.on("data", (chunk) => {
      text += chunk;
      const match = /^port (\d+)\n/.exec(text);
      if (match) resolve(Number(match[1]));
    });
    child.on("exit", (code) => reject(new Error(`the release server ended (${code})`)));
  });
  const baseUrl = `https://127.0.0.1:${port}`;
  const caFile = join(tls, "ca.pem");
  return {
    baseUrl,
    caFile,
    publicKey,
    www,
    env: debug
      ? { QUORVANE_UPDATE_BASE_URL: baseUrl, QUORVANE_UPDATE_TEST_CA: caFile, QUORVANE_UPDATE_TEST_PUBLIC_KEY: publicKey }
      : { QUORVANE_UPDATE_BASE_URL: baseUrl, QUORVANE_TRUSTED_CA: caFile },
    // Packs `installFolder` as www/quorvane-<version>.tar.gz, signed for `version`, and offers it
    // as <channel>/latest.json. A `rollout` is added to the manifest when given.
    publish(installFolder, version, { channel = "stable", notes = "", rollout } = {}) {
      const name = `quorvane-${version}.tar.gz`;
      const pkg = join(www, name);
      execFileSync(packRelease, [installFolder, pkg]);
      execFileSync(script, ["sign", join(keys, "release.key"), pkg, version]);
      const manifest = join(www, channel, "latest.json");
      execFileSync(script, ["manifest", manifest, version, `${baseUrl}/${name}`, `${pkg}.minisig`, notes]);
      if (rollout !== undefined) {
        execFileSync("python3", ["-c",
          "import json,sys; p=sys.argv[1]; m=json.load(open(p)); m['rollout']=json.loads(sys.argv[2]); json.dump(m, open(p,'w'))",
          manifest, JSON.stringify(rollout)]);
      }
      return manifest;
    },
    stop() {
      child.stdin.end();
    },
  };
}
