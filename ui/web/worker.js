// The worker: the core (VelmoraCore, the WebAssembly module's script, comes
// just before this) converts one log a message. Everything the core shows
// goes to the page as messages, in order; the output as one Blob once it is
// closed.
let output = null; // the blocks of the output being written
const core = VelmoraCore({
  onHostCall(kind, text, value) {
    postMessage({ type: "host", kind, text, value });
  },
  onOutputCreated(name) {
    output = { name, parts: [] };
  },
  onOutputWritten(bytes) {
    output.parts.push(bytes);
  },
  onOutputClosed() {
    // One Blob for the page: the blocks become the browser's blob storage
    // once, and the page gets a handle, not a copy.
    const blob = new Blob(output.parts, { type: "application/octet-stream" });
    postMessage({ type: "output", name: output.name, blob });
    output = null;
  },
});

onmessage = async (event) => {
  const module = await core;
  const run = event.data;
  if (run.stored) { // the page's stored choices, for the core to check
    module.ccall("velmora_stored", null, ["string", "string"], [run.format, run.contestId]);
    return;
  }
  module.sourceFile = run.file;
  module.sourceName = run.file ? run.file.name : null;
  module.ccall("velmora_run", null, ["string", "string", "string", "number", "string"],
               [run.sourceFile, run.comment, run.checked, run.format, run.contestId]);
};
