/*
 * Holds the script that gives the page its bridge to the program, and builds the small scripts
 * that push events the other way. Calls from the page travel as JSON text over the "ipc" message
 * channel and come back as a promise, while events enter through a global function that the
 * injected script defines.
 */
#include "platform/linux/gui/bridge_script.h"

#include <string>

namespace qm::platform::gui {

namespace {

// Without the channel, or when a bridge is already there, the script does nothing. Failures reach
// the page as plain text, not as Error objects. Delivery walks a copy of the listeners, so a
// handler may add or remove listeners meanwhile; one removed during delivery still gets the
// current event. A handler's exception is thrown again from a timer, so the other listeners still
// run.
constexpr std::string_view kBridgeScript = R"JS((() => {
  'use strict';
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers.ipc;
  if (!channel || window.__QUILLMARK_BRIDGE__) return;

  const errorText = (error) =>
    error && typeof error.message === 'string' ? error.message : String(error);

  const fetchBytes = window.fetch.bind(window);

  // Every message is JSON text; the answer is JSON text as well. A large answer comes as
  // [address]: the program holds its bytes there for one fetch.
  const send = async (message) => {
    let answer;
    try {
      answer = await channel.postMessage(JSON.stringify(message));
      if (Array.isArray(answer)) {
        const response = await fetchBytes(String(answer[0]), { cache: 'no-store' });
        if (!response.ok) throw new Error('the answer was no longer held');
        return await response.json();
      }
    } catch (error) {
      throw errorText(error);
    }
    return typeof answer === 'string' ? JSON.parse(answer) : null;
  };

  const listeners = new Map();
  let nextId = 1;

  const deliver = (event, payload) => {
    for (const [, entry] of [...listeners]) {
      if (entry.event !== event) continue;
      try {
        entry.handler(payload);
      } catch (error) {
        setTimeout(() => {
          throw error;
        });
      }
    }
  };

  const bridge = Object.freeze({
    invoke: (cmd, args) =>
      send({ kind: 'invoke', cmd: String(cmd), args: args === undefined ? {} : args }),
    listen: (event, handler) => {
      const id = nextId++;
      listeners.set(id, { event: String(event), handler });
      return id;
    },
    unlisten: (_event, id) => {
      listeners.delete(id);
    },
    messageBox: (request) => send({ kind: 'messageBox', request }),
  });

  const fixed = (value) => ({ value, enumerable: false, configurable: false, writable: false });
  Object.defineProperty(window, '__QUILLMARK_BRIDGE__', fixed(bridge));
  Object.defineProperty(window, '__QUILLMARK_DESKTOP__', fixed(true));
  Object.defineProperty(window, '__QUILLMARK_EVENTS__', fixed(deliver));
})();
)JS";

}  // namespace

std::string_view bridge_script() {
  return kBridgeScript;
}

// Both arguments are pasted in as they are, so the event name must already be a quoted JSON
// string: "saved" in quotes with {"id":1} ends in the call ("saved", {"id":1}). The leading test
// makes the script do nothing on a page without the bridge.
std::string event_script(std::string_view event_json, std::string_view payload_json) {
  std::string script = "window.__QUILLMARK_EVENTS__ && window.__QUILLMARK_EVENTS__(";
  script += event_json;
  script += ", ";
  script += payload_json;
  script += ");";
  return script;
}

}  // namespace qm::platform::gui
