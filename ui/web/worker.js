// The worker: the core (VelmoraCore, the WebAssembly module's script, comes
// just before this) converts one log a message. Everything the core shows or
// writes goes to the page as messages, in order; the output in the writer's
// blocks, handed over without a copy.
const core = VelmoraCore({
  onHostCall(kind, text, value) {
    postMessage({ type: "host", kind, text, value });
  },
  onOutputCreated(name) {
    postMessage({ type: "output-created", name });
  },
  onOutputWritten(bytes) {
    postMessage({ type: "output-chunk", bytes }, [bytes.buffer]);
  },
  onOutputClosed() {
    postMessage({ type: "output-closed" });
  },
});

onmessage = async (event) => {
  const module = await core;
  const run = event.data;
  module.sourceFile = run.file;
  module.sourceName = run.file ? run.file.name : null;
  module.ccall("velmora_run", null, ["string", "string", "string", "number", "string"],
               [run.sourceFile, run.comment, run.checked, run.format, run.contestId]);
};
