function tileRuntime(scope) {
  // Placed in front of every tile's code as plain text: no imports, no exports, nothing from the
  // page. The page's content-security policy blocks the same ways out; this is the second wall.
  // It runs before any of the tile's code, so even the tile's top level finds the walls up; the
  // tile's default export arrives later through the function it answers.
  'use strict';
  const own = (object, key) =>
    object !== null &&
    typeof object === 'object' &&
    Object.prototype.hasOwnProperty.call(object, key);
  const sealed = [
    'fetch',
    'XMLHttpRequest',
    'WebSocket',
    'WebTransport',
    'EventSource',
    'importScripts',
    'Worker',
    'SharedWorker',
    'BroadcastChannel',
    'indexedDB',
    'caches',
    'Request',
    'Response',
  ];
  for (
    let level = scope;
    level && level !== Object.prototype;
    level = Object.getPrototypeOf(level)
  ) {
    for (const name of sealed) {
      if (!Object.prototype.hasOwnProperty.call(level, name)) continue;
      try {
        Object.defineProperty(level, name, {
          value: undefined,
          writable: false,
          configurable: false,
        });
      } catch {
        try {
          level[name] = undefined;
        } catch {
          // Left as it is: the policy still stands in front of it.
        }
      }
    }
  }
  try {
    if (scope.navigator && 'sendBeacon' in scope.navigator) {
      Object.defineProperty(scope.navigator, 'sendBeacon', { value: undefined });
    }
  } catch {
    // Nothing to do: a worker's navigator usually has no beacon at all.
  }

  // Taken before the tile's default function runs, so that the tile cannot reroute its own answers.
  const post = scope.postMessage.bind(scope);
  const clock = Date.now;
  const copyOf = structuredClone;
  const bootedAt = clock();
  // The worker is up; from here on the start's time is the tile's own.
  post({ type: 'alive' });
  const setTimer = setTimeout;
  const clearTimer = clearTimeout;
  const text = (value, limit) => {
    try {
      return (value === undefined ? '' : String(value)).slice(0, limit);
    } catch {
      return '';
    }
  };
  const reason = (error) => {
    try {
      if (error !== null && typeof error === 'object' && typeof error.message === 'string') {
        return text(error.message, 500);
      }
    } catch {
      // A throwing getter: fall back to the value's text.
    }
    return text(error, 500);
  };

  let tileMain;
  let topLevelTook = 0;
  let mode = 'dry';
  let messages = {};
  let locale = 'en';
  let settings = {};
  let started = false;
  let mainReturned = false;
  let registrations = 0;
  let calls = 0;
  const handlers = new Map();
  const pending = new Map();

  const register = (registration, handler) => {
    registrations += 1;
    const reg = 'r' + registrations;
    if (typeof handler === 'function') handlers.set(reg, handler);
    post({ type: 'register', reg: { ...registration, reg, late: mainReturned } });
  };

  // The tile's own time: wall time less the time spent waiting for the page's answers, so a
  // handler is charged for its own work and not for a busy page or core. Calls the tile posts by
  // itself wait on the page too; a call the page dropped is answered by a "dropped" notice.
  const waits = new Map();
  let ownBefore = 0;
  let ownSince = clock();
  const ownTime = () => ownBefore + (waits.size === 0 ? clock() - ownSince : 0);
  const waitStarts = (callId) => {
    if (waits.size === 0) ownBefore += clock() - ownSince;
    waits.set(callId, (waits.get(callId) ?? 0) + 1);
  };
  const waitEnds = (callId) => {
    const left = (waits.get(callId) ?? 0) - 1;
    if (left > 0) waits.set(callId, left);
    else if (waits.delete(callId) && waits.size === 0) ownSince = clock();
  };
  const posted = (message) =>
    message !== null &&
    typeof message === 'object' &&
    message.type === 'call' &&
    typeof message.callId === 'number'
      ? message.callId
      : null;
  try {
    Object.defineProperty(scope, 'postMessage', {
      value: function postMessage(message, ...rest) {
        // A copy, read once: what is counted is what the page gets, whatever a getter answers.
        const copy = copyOf(message);
        const callId = posted(copy);
        if (callId !== null) waitStarts(callId);
        try {
          return post(copy, ...rest);
        } catch (error) {
          if (callId !== null) waitEnds(callId);
          throw error;
        }
      },
      writable: false,
      configurable: false,
    });
  } catch {
    // Left as it is: such calls then count as the tile's own time.
  }

  const call = (method, args) => {
    if (mode !== 'live') return Promise.resolve(undefined);
    calls += 1;
    const callId = calls;
    return new Promise((resolve, reject) => {
      waitStarts(callId);
      pending.set(callId, { resolve, reject });
      try {
        post({ type: 'call', callId, method, args });
      } catch (error) {
        pending.delete(callId);
        waitEnds(callId);
        reject(error);
      }
    });
  };

  const formatNumber = (value) => {
    try {
      return new Intl.NumberFormat(locale).format(value);
    } catch {
      return String(value);
    }
  };

  // Formats the host-parsed catalog the way Fluent would, without its functions; deep or
  // circular references end in "???" instead of exhausting the stack.
  const formatPattern = (pattern, args, depth) => {
    if (depth > 10) return '???';
    if (typeof pattern === 'string') return pattern;
    if (!Array.isArray(pattern)) return '';
    const isolate = pattern.length > 1;
    let out = '';
    for (const part of pattern) {
      if (typeof part === 'string') {
        out += part;
        continue;
      }
      const piece = formatExpression(part, args, depth);
      out += isolate ? '\u2068' + piece + '\u2069' : piece;
    }
    return out;
  };

  const entryPattern = (id, attr) => {
    if (!own(messages, id)) return undefined;
    const entry = messages[id];
    if (entry === null || typeof entry !== 'object') return undefined;
    if (attr === undefined || attr === null) return entry.value ?? undefined;
    return own(entry.attributes, attr) ? entry.attributes[attr] : undefined;
  };

  const formatExpression = (expr, args, depth) => {
    if (expr === null || typeof expr !== 'object') return '';
    switch (expr.type) {
      case 'str':
        return text(expr.value, Infinity);
      case 'num':
        return formatNumber(expr.value);
      case 'var': {
        const value = own(args, expr.name) ? args[expr.name] : undefined;
        if (value === undefined || value === null) return '{$' + expr.name + '}';
        return typeof value === 'number' ? formatNumber(value) : text(value, Infinity);
      }
      case 'mesg': {
        const pattern = entryPattern(expr.name, expr.attr);
        if (pattern === undefined) return '{' + expr.name + '}';
        return formatPattern(pattern, args, depth + 1);
      }
      case 'term': {
        const pattern = entryPattern('-' + expr.name, expr.attr);
        if (pattern === undefined) return '{-' + expr.name + '}';
        const termArgs = {};
        for (const arg of Array.isArray(expr.args) ? expr.args : []) {
          if (arg && arg.type === 'narg' && arg.value) {
            termArgs[arg.name] =
              arg.value.type === 'num' ? Number(arg.value.value) : arg.value.value;
          }
        }
        return formatPattern(pattern, termArgs, depth + 1);
      }
      case 'func': {
        const first = Array.isArray(expr.args)
          ? expr.args.find((a) => a && a.type !== 'narg')
          : undefined;
        return first === undefined ? '' : formatExpression(first, args, depth);
      }
      case 'select': {
        const selector = expr.selector || {};
        let value;
        if (selector.type === 'var') {
          value = own(args, selector.name) ? args[selector.name] : undefined;
          if (value === undefined || value === null) value = '';
        } else if (selector.type === 'num') {
          value = Number(selector.value);
        } else {
          value = formatExpression(selector, args, depth);
        }
        const variants = Array.isArray(expr.variants) ? expr.variants : [];
        let chosen = variants[expr.star];
        let matched = false;
        for (const variant of variants) {
          const key = variant && variant.key;
          if (!key) continue;
          if (key.type === 'str' && typeof value === 'string' && key.value === value) {
            chosen = variant;
            matched = true;
          } else if (
            key.type === 'num' &&
            typeof value === 'number' &&
            Number(key.value) === value
          ) {
            chosen = variant;
            matched = true;
            break;
          }
        }
        if (!matched && typeof value === 'number') {
          let category;
          try {
            category = new Intl.PluralRules(locale).select(value);
          } catch {
            category = undefined;
          }
          const plural = variants.find(
            (v) => v && v.key && v.key.type === 'str' && v.key.value === category,
          );
          if (plural) chosen = plural;
        }
        return chosen ? formatPattern(chosen.value, args, depth + 1) : '';
      }
      default:
        return '';
    }
  };

  const translate = (id, args) => {
    const key = text(id, Infinity);
    const pattern = own(messages, key) && messages[key] ? messages[key].value : undefined;
    if (pattern === undefined || pattern === null) return key;
    return formatPattern(pattern, args !== null && typeof args === 'object' ? args : {}, 0);
  };

  const unavailable = (name) => () => {
    throw new Error(name + ' is not available in this version of Quorvane');
  };

  const choicesOf = (choices) => {
    if (!Array.isArray(choices)) return choices;
    return choices.slice(0, 25).map((entry) =>
      entry !== null && typeof entry === 'object'
        ? {
            value: entry.value,
            label: entry.label === undefined ? entry.value : text(entry.label, 80),
          }
        : { value: entry, label: entry },
    );
  };

  const qv = {
    command(title, handler, options) {
      const registration = { kind: 'command', title: text(title, 120) };
      if (options !== null && typeof options === 'object') {
        if (options.id !== undefined) registration.id = options.id;
        if (options.key !== undefined) registration.key = options.key;
      }
      register(registration, handler);
    },
    setting(key, defaultValue, description, options) {
      const registration = {
        kind: 'setting',
        key: text(key, 64),
        default: defaultValue,
        description: text(description, 200),
      };
      if (options !== null && typeof options === 'object' && options.choices !== undefined) {
        registration.choices = choicesOf(options.choices);
      }
      register(registration, undefined);
    },
    on(event, second, third) {
      const handler = typeof second === 'function' ? second : third;
      register({ kind: 'hook', mode: 'observe', event: text(event, 64) }, handler);
    },
    guard: unavailable('qv.guard'),
    rewrite: unavailable('qv.rewrite'),
    t: translate,
    toast: (message) => call('toast', [text(message, 300)]),
    audit: (action, details) =>
      call('audit', [text(action, 64), details === undefined ? {} : details]),
    log: {
      info: (message) => call('log', ['info', text(message, 1000)]),
      warn: (message) => call('log', ['warn', text(message, 1000)]),
      error: (message) => call('log', ['error', text(message, 1000)]),
    },
    store: {
      get: (key) => call('store.get', [text(key, 128)]),
      set: (key, value) => call('store.set', [text(key, 128), value]),
      delete: (key) => call('store.delete', [text(key, 128)]),
    },
    settings: {
      get: (key) => (own(settings, key) ? settings[key] : undefined),
    },
    curtain: {
      show: (options) => call('curtain.show', [options === undefined ? {} : options]),
      hide: () => call('curtain.hide', []),
    },
    window: {
      protect: (on) => call('window.protect', [Boolean(on)]),
    },
    sound: {
      play: (clip) => call('sound.play', [clip]),
    },
    overlay: {
      show: (scene) => call('overlay.show', [scene]),
      update: (changes) => call('overlay.update', [changes]),
      hide: () => call('overlay.hide', []),
      layout: () => call('overlay.layout', []),
    },
  };
  for (const part of Object.values(qv)) {
    if (part !== null && typeof part === 'object') Object.freeze(part);
  }
  Object.freeze(qv);

  const start = (data) => {
    mode = data.mode === 'live' ? 'live' : 'dry';
    messages = data.messages !== null && typeof data.messages === 'object' ? data.messages : {};
    locale = typeof data.locale === 'string' ? data.locale : 'en';
    settings =
      data.settings !== null && typeof data.settings === 'object' ? { ...data.settings } : {};
    let returned;
    const mainAt = clock();
    try {
      if (typeof tileMain !== 'function')
        throw new Error("the tile's default export is not a function");
      returned = tileMain(qv);
    } catch (error) {
      mainReturned = true;
      post({ type: 'error', message: reason(error) });
      return;
    }
    mainReturned = true;
    if (returned instanceof Promise) {
      returned.catch((error) => post({ type: 'error', message: reason(error) }));
    }
    // The start's own time: the tile's top level and its default function, not the wait for "init".
    post({ type: 'ready', took: topLevelTook + (clock() - mainAt) });
  };

  // Runs a handler within its limit of the tile's own time; past it the result says "timeout".
  const run = (data) => {
    const handler = mode === 'live' ? handlers.get(data.reg) : undefined;
    if (handler === undefined) {
      post({ type: 'result', callId: data.callId, ok: false, error: 'no such handler' });
      return;
    }
    const limit = typeof data.limit === 'number' && data.limit > 0 ? data.limit : Infinity;
    const start = ownTime();
    let settled = false;
    let timer;
    const settle = (result) => {
      if (settled) return;
      settled = true;
      clearTimer(timer);
      post({ type: 'result', callId: data.callId, ...result });
    };
    const check = () => {
      const used = ownTime() - start;
      if (used >= limit) settle({ ok: false, timeout: true, error: 'timeout' });
      else timer = setTimer(check, limit - used);
    };
    if (limit !== Infinity) timer = setTimer(check, limit);
    Promise.resolve()
      .then(() => handler(data.payload))
      .then(
        () => {
          // A handler that held the thread past its limit finished, but too late.
          if (ownTime() - start > limit) settle({ ok: false, timeout: true, error: 'timeout' });
          else settle({ ok: true });
        },
        (error) => settle({ ok: false, error: reason(error) }),
      );
  };

  const answer = (data) => {
    if (typeof data.callId === 'number') waitEnds(data.callId);
    const waiting = pending.get(data.callId);
    if (waiting === undefined) return;
    pending.delete(data.callId);
    if (data.ok === true) {
      waiting.resolve(data.value);
      return;
    }
    const error = new Error(
      typeof data.error === 'string' && data.error !== '' ? data.error : 'failed',
    );
    error.name = typeof data.name === 'string' && data.name !== '' ? data.name : 'Error';
    waiting.reject(error);
  };

  scope.addEventListener('message', (event) => {
    const data = event.data;
    if (data === null || typeof data !== 'object') return;
    switch (data.type) {
      case 'init':
        if (started) return;
        started = true;
        start(data);
        return;
      case 'invoke':
        run(data);
        return;
      case 'reply':
        answer(data);
        return;
      case 'dropped':
        if (typeof data.callId === 'number') waitEnds(data.callId);
        return;
      case 'ping':
        post({ type: 'pong' });
        return;
      case 'setting':
        if (typeof data.key === 'string') settings = { ...settings, [data.key]: data.value };
        return;
      default:
        return;
    }
  });

  return (main) => {
    topLevelTook = clock() - bootedAt;
    tileMain = main;
  };
}
