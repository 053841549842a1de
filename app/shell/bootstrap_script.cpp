#include "app/shell/bootstrap_script.h"

#include <nlohmann/json.hpp>

namespace quorvane::shell {

namespace {

// The page-side half of the command bridge; see the comment at its top.
constexpr std::string_view script_template = R"qvjs(
// Injected by the window shell into the top frame of the program's own page, before any script
// of the page runs. It is the page's one road to the core: `invoke` sends a named command,
// `listen` registers for a global event, `channel` makes a channel argument the core can push
// messages to. The token is known only to this closure, so a frame cannot forge a command.
(() => {
  "use strict";
  const token = "__QV_TOKEN__";
  // Where GL is a software rasteriser, WebGL is slower than drawing without it: the page's
  // stand-in for a context that fails for a major performance caveat, which WebKitGTK ignores.
  const softwareGraphics = "__QV_SOFTWARE_GRAPHICS__" === "yes";
  // Which of the font tokens' named families the system has (null: not looked up), so the page's
  // first layout looks up no family it would skip anyway.
  const installedFonts = Object.freeze(/*__QV_INSTALLED_FONTS__*/null);
  const post = window.webkit.messageHandlers.quorvane;
  const channels = new Map();
  const listeners = new Map();
  // Channel ids differ from one page load to the next, so that a message the core sent to the
  // previous page can never reach a channel of this one.
  const channelBase = (crypto.getRandomValues(new Uint32Array(1))[0] & 0x1fffff) * 2 ** 32;
  let nextChannel = 1;
  let nextListener = 1;

  const toBase64 = (bytes) => {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  };
  // A binary command reply arrives base64-encoded; the engine's own decoder is several times
  // faster than atob and a copy loop.
  const fromBase64 = typeof Uint8Array.fromBase64 === "function" ? (text) => Uint8Array.fromBase64(text) : (text) => {
    const raw = atob(text);
    const bytes = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; i++) bytes[i] = raw.charCodeAt(i);
    return bytes;
  };
  const isBytes = (v) => v instanceof Uint8Array || v instanceof ArrayBuffer;

  // Resolves with the command's value (a Uint8Array for a binary reply) or rejects with the
  // command error {code, message} or the plain-text refusal of the call itself.
  // The engine's serialisation of a message overflows the web process's stack on values nested
  // thousands deep, so arguments nested more than this are refused before anything is sent. It
  // sits above the tiles' limit of 32, so a value a tile may store still fits in a command.
  const maxNesting = 64;
  const tooDeep = { code: "invalid-input", message: "command arguments may nest at most " + maxNesting + " levels deep" };
  // Nesting of a JSON text in one pass, brackets inside strings not counted.
  const nestsDeeper = (text, limit) => {
    let depth = 0;
    let inString = false;
    for (let i = 0; i < text.length; i++) {
      const c = text.charCodeAt(i);
      if (inString) {
        if (c === 92) i++;
        else if (c === 34) inString = false;
      } else if (c === 34) inString = true;
      else if (c === 91 || c === 123) {
        if (++depth > limit) return true;
      } else if (c === 93 || c === 125) depth--;
    }
    return false;
  };

  // The engine's message drops an own member named __proto__ on the way, so a value that has one
  // would arrive changed; the core refuses such values, and so does the bridge.
  const protoMember = { code: "invalid-input", message: "command arguments may not have a member named __proto__" };
  const hasProtoMember = (text) => {
    if (!text.includes('"__proto__"')) return false;
    let found = false;
    JSON.parse(text, (key, value) => {
      if (key === "__proto__") found = true;
      return value;
    });
    return found;
  };
  // JSON.stringify writes a surrogate as an escape only when it is alone, which is no text: the
  // core's parser refuses it. An escape counts when an even number of backslashes comes before it.
  const notText = { code: "invalid-input", message: "command arguments are not valid text: a string holds a lone surrogate" };
  const loneSurrogate = /(?:^|[^\\])(?:\\\\)*\\u[dD][89a-fA-F]/;
  // What a call may send, or the error that refuses it. The message itself is one level above
  // its arguments.
  const checked = (message) => {
    let text;
    try {
      text = JSON.stringify(message);
    } catch (err) {
      throw err instanceof RangeError ? tooDeep : err;
    }
    if (text === undefined || nestsDeeper(text, maxNesting + 1)) throw tooDeep;
    if (loneSurrogate.test(text)) throw notText;
    if (hasProtoMember(text)) throw protoMember;
    return JSON.parse(text);
  };
  // A page script that posts to the handlers itself meets the same checks, so a value nested
  // thousands deep never reaches the engine's serialisation, which would end the web process.
  const refusals = new Map([
    [tooDeep, "command refused: its arguments nest more than " + maxNesting + " levels deep"],
    [notText, "command refused: its arguments are not valid text"],
    [protoMember, "command refused: its arguments have a member named __proto__"],
  ]);
  const handlerPrototype = Object.getPrototypeOf(post);
  const postMessage = handlerPrototype.postMessage;
  Object.defineProperty(handlerPrototype, "postMessage", {
    value: function (value) {
      let safe;
      try {
        safe = checked(value);
      } catch (err) {
        return Promise.reject(refusals.get(err) ?? err);
      }
      return postMessage.call(this, safe);
    },
    writable: false, configurable: false,
  });

  async function invoke(cmd, args) {
    const message = { token, cmd };
    if (isBytes(args))
      message.body = toBase64(args instanceof Uint8Array ? args : new Uint8Array(args));
    else message.args = args === undefined ? {} : args;
    const envelope = await postMessage.call(post, checked(message));
    if (envelope && envelope.ok) return "bytes" in envelope ? fromBase64(envelope.bytes) : envelope.value;
    throw envelope ? envelope.error : "no reply";
  }

  // A channel argument: serialises as {"__qvChannel": id}; the core's messages reach `onmessage`
  // in the order they were sent (output bytes as a Uint8Array).
  function channel(onmessage) {
    const id = channelBase + nextChannel++;
    const ch = { id, onmessage: onmessage || null, toJSON: () => ({ __qvChannel: id }) };
    channels.set(id, ch);
    return ch;
  }

  // The page's terminal has parsed `count` more bytes of a session's output, and parses about
  // `rate` bytes per second when it has measured that; the core paces the session's shell by
  // these acknowledgements. One way: nothing answers them.
  const acks = window.webkit.messageHandlers.quorvaneAck;
  function ack(session, count, rate) {
    acks.postMessage(rate > 0 ? { token, session, count, rate } : { token, session, count });
  }

  // Registers for a global event ("quorvane://quit-requested", ...); resolves with a function
  // that removes the handler. The handler receives {event, payload}.
  async function listen(event, handler) {
    const id = nextListener++;
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return () => { listeners.get(event)?.delete(id); };
  }

  // Each delivery is guarded, so one failing handler cannot drop the rest of a batch.
  function toChannel(id, message) {
    try {
      const ch = channels.get(id);
      if (ch && ch.onmessage) ch.onmessage(message);
    } catch (err) {
      console.error("[bridge] delivery failed", err);
    }
  }

  function deliver(item) {
    if (item[0] === "c") return toChannel(item[1], item[3]);
    if (item[0] !== "e") return;
    try {
      for (const h of [...(listeners.get(item[1])?.values() ?? [])]) h({ event: item[1], payload: item[2] });
    } catch (err) {
      console.error("[bridge] delivery failed", err);
    }
  }

  // One delivery of the shell, oldest push first, handed over by its page extension as an
  // ArrayBuffer of frames: 'j' (u32 length, an item's JSON text) and 'b' (u64 channel, u32
  // length, output bytes), integers little-endian. Output is handed on as a view of the delivery,
  // never copied or decoded.
  const utf8 = new TextDecoder();
  function unpack(buffer) {
    const view = new DataView(buffer);
    let at = 0;
    while (at < buffer.byteLength) {
      const kind = view.getUint8(at);
      const head = kind === 0x62 ? 13 : 5;
      if (at + head > buffer.byteLength) break;
      const length = view.getUint32(at + head - 4, true);
      if (at + head + length > buffer.byteLength) break;
      const body = new Uint8Array(buffer, at + head, length);
      if (kind === 0x62) toChannel(view.getUint32(at + 1, true) + view.getUint32(at + 5, true) * 2 ** 32, body);
      else {
        let item;
        try { item = JSON.parse(utf8.decode(body)); } catch (err) { console.error("[bridge] bad push", err); }
        if (item) deliver(item);
      }
      at += head + length;
    }
    if (at < buffer.byteLength) console.error("[bridge] truncated push");
  }

  // External links: a plain left click on an anchor that opens a new window (target "_blank",
  // or Ctrl or Shift held) for http, https, mailto or tel goes to the system's handler.
  window.addEventListener("click", (ev) => {
    if (ev.defaultPrevented || ev.button !== 0 || ev.metaKey || ev.altKey) return;
    const a = ev.composedPath().find((n) => n instanceof HTMLAnchorElement && n.href);
    if (!a) return;
    if (!(a.target === "_blank" || ev.ctrlKey || ev.shiftKey)) return;
    let url;
    try { url = new URL(a.href); } catch { return; }
    if (!["http:", "https:", "mailto:", "tel:"].includes(url.protocol)) return;
    ev.preventDefault();
    invoke("plugin:opener|open_url", { url: url.href }).catch(() => {});
  });

  Object.defineProperty(window, "__QUORVANE__", {
    value: Object.freeze({ invoke, listen, channel, ack, receive: unpack, softwareGraphics, installedFonts, channels: { delete: (id) => channels.delete(id) } }),
    writable: false, configurable: false,
  });
})();
)qvjs";

constexpr std::string_view token_mark = "__QV_TOKEN__";
constexpr std::string_view software_mark = "__QV_SOFTWARE_GRAPHICS__";
// The whole literal is replaced; left as it is, the template still runs.
constexpr std::string_view fonts_mark = "/*__QV_INSTALLED_FONTS__*/null";

void replace_mark(std::string& text, std::string_view mark, std::string_view value)
{
    auto at = text.find(mark);
    if (at != std::string::npos)
        text.replace(at, mark.size(), value);
}

} // namespace

std::string bootstrap_script(
    std::string_view token, bool software_graphics, const std::optional<std::vector<std::string>>& installed_fonts)
{
    std::string out(script_template);
    replace_mark(out, token_mark, token);
    replace_mark(out, software_mark, software_graphics ? "yes" : "no");
    // JSON text is a JavaScript literal; names that are not UTF-8 are replaced, not thrown on.
    replace_mark(out, fonts_mark,
        installed_fonts
            ? nlohmann::json(*installed_fonts).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
            : "null");
    return out;
}

} // namespace quorvane::shell
