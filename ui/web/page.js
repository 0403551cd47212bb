// The page: the window's commands over the core, which runs in a Web Worker
// made from the worker's source inlined in this file. `texts` comes from the
// window's description.
const $ = (id) => document.getElementById(id);
const edit1 = $("Edit1"), edit2 = $("Edit2"), fileInput = $("file"), progress = $("progress");
const format = $("ComboBox1"), contestId = $("Edit3"), statusLine = $("status"), notes = $("notes");

let pickedFile = null;  // the log the user picked or dropped
let lastBrowsed = "";   // the name the file chooser kept from its last successful use
let running = false;
let converting = "";    // the name of the log being converted
let converted = false;  // the run ended with its summary
let output = null;      // {name, blob} of the run's output
let download = null;    // {name, url} of the last converted log
let again = false;      // convert the same log once more when this run is done
let chosen = false;     // the user set the format or the contest id before the stored ones came

// The designed boxes as modal dialogs: Enter or Escape closes them, and the
// focus goes back where it was.
const box = $("box");
const icons = { error: "\u26d4", information: "\u2139\ufe0f", none: "" };
function showBox(caption, icon, text) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    $("box-caption").textContent = caption;
    $("box-icon").textContent = icons[icon];
    $("box-text").textContent = text;
    box.addEventListener("close", () => {
      if (before && before.focus)
        before.focus();
      resolve();
    }, { once: true });
    box.showModal();
    $("box-ok").focus();
  });
}
$("box-ok").addEventListener("click", () => box.close());

// A question with Yes (the default, where the focus starts) and No; Escape
// answers No. Resolves true for Yes.
const question = $("question");
function askYesNo(caption, text) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    let answer = false;
    $("question-caption").textContent = caption;
    $("question-text").textContent = text;
    const answered = (yes) => () => { answer = yes; question.close(); };
    $("question-yes").onclick = answered(true);
    $("question-no").onclick = answered(false);
    question.addEventListener("close", () => {
      if (before && before.focus)
        before.focus();
      resolve(answer);
    }, { once: true });
    question.showModal();
    $("question-yes").focus();
  });
}

// The worker, made once from the core's script; a new one after a crash.
let worker = null;
function startWorker() {
  const source = new Blob([$("worker-source").textContent], { type: "text/javascript" });
  const url = URL.createObjectURL(source);
  worker = new Worker(url);
  URL.revokeObjectURL(url);
  worker.onmessage = (event) => enqueue(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    enqueue({ type: "host", kind: "application-error-box", text: "The converter stopped: " +
              (event.message || "unknown failure") + "." });
    enqueue({ type: "host", kind: "done" });
    worker.terminate();
    worker = null;
  };
}

// The worker's messages are handled one after the other; a box holds the
// rest back until it is closed, as the desktop windows' boxes do.
const queue = [];
let handling = false;
function enqueue(message) {
  queue.push(message);
  if (!handling)
    drain();
}
async function drain() {
  handling = true;
  while (queue.length > 0)
    await handle(queue.shift());
  handling = false;
}

async function handle(message) {
  switch (message.type) {
  case "output":
    output = { name: message.name, blob: message.blob };
    return;
  case "host":
    return handleHost(message.kind, message.text, message.value);
  }
}

async function handleHost(kind, text, value) {
  switch (kind) {
  case "progress-show":
    progress.max = 100;
    progress.value = 0;
    progress.hidden = false;
    showConverting();
    return;
  case "progress-max":
    progress.max = Math.max(value, 1);
    showConverting();
    return;
  case "progress-position":
    progress.value = value;
    showConverting();
    return;
  case "progress-hide":
    progress.hidden = true;
    return;
  case "note": {
    const item = document.createElement("li");
    item.textContent = text;
    notes.append(item);
    return;
  }
  case "error-box":
    return showBox(texts.errorCaption, "error", text);
  case "plain-box":
    return showBox(texts.applicationTitle, "none", text);
  case "application-error-box":
    return showBox(texts.applicationTitle, "error", text);
  case "information-box":
    // The summary: the output is ready to be saved.
    offerDownload();
    return showBox(texts.informationCaption, "information", text);
  case "follow-up-box": // the file is no EDI log
    return showBox(texts.informationCaption, "information", text);
  case "follow-up-question": // ADIF 3 reads a band the designed format does not
    if (await askYesNo(texts.applicationTitle, text)) {
      chooseFormat(texts.formatChoices.findIndex((choice) => choice.contestId));
      again = true;
    }
    return;
  case "contest-id-refused":
    contestId.focus();
    return;
  case "stored": // what the core keeps of the stored choices
    if (chosen) {
      window.velmoraStoredApplied = true;
      return;
    }
    format.selectedIndex = value;
    contestId.value = text;
    formatChosen();
    window.velmoraStoredApplied = true; // for the page's tests
    return;
  case "done":
    running = false;
    output = null;
    $("Button1").removeAttribute("aria-disabled");
    // Only this run is spoken of: a run without its summary converted nothing.
    if (!converted)
      statusLine.textContent = converting ? converting + " was not converted." : "";
    if (again) {
      again = false;
      start();
    }
    return;
  }
}

function offerDownload() {
  if (download)
    URL.revokeObjectURL(download.url);
  download = { name: output.name, url: URL.createObjectURL(output.blob), blob: output.blob };
  window.velmoraLastOutput = download; // for the page's tests
  const link = document.createElement("a");
  link.href = download.url;
  link.download = download.name;
  link.textContent = "Save " + download.name + " again";
  statusLine.replaceChildren("Converted: ", link);
  converted = true;
  link.click();
}

function checkedBoxes() {
  return "," + texts.checkBoxes.filter((name) => $(name).checked).join(",") + ",";
}

// Start: the path as typed names the picked file; the core does the rest.
function showConverting() {
  const percent = Math.floor(100 * progress.value / Math.max(progress.max, 1));
  statusLine.textContent = `Converting ${converting}: ${percent} %`;
}

function start() {
  if (running)
    return;
  running = true;
  converted = false;
  converting = pickedFile && edit1.value === pickedFile.name ? pickedFile.name : edit1.value;
  // Nothing of an earlier run stays in sight; Start takes no press until this
  // run is done (it keeps the focus, so the keyboard user stays in place).
  statusLine.textContent = "";
  $("Button1").setAttribute("aria-disabled", "true");
  notes.replaceChildren();
  if (!worker)
    startWorker();
  worker.postMessage({
    file: pickedFile,
    sourceFile: edit1.value,
    comment: edit2.value,
    checked: checkedBoxes(),
    format: format.selectedIndex,
    contestId: contestId.value,
  });
}

// The format and the contest id are kept between visits; the core decides
// what of the stored values holds.
function store(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch { /* storage refused: the next visit starts as the first */ }
}
function stored(key) {
  try {
    return localStorage.getItem(key) || "";
  } catch {
    return "";
  }
}
function formatChosen() {
  const applies = texts.formatChoices[format.selectedIndex].contestId;
  contestId.disabled = !applies;
  $("Label5").classList.toggle("disabled", !applies);
}
function chooseFormat(index) {
  format.selectedIndex = index;
  formatChosen();
  store(texts.storageKeys.format, texts.formatChoices[index].stored);
}

// Browse: the browser's file chooser. A cancel puts back the last file
// chosen, or clears the field.
function browse() {
  fileInput.value = "";
  fileInput.click();
}
fileInput.addEventListener("change", () => {
  if (fileInput.files.length > 0) {
    pickedFile = fileInput.files[0];
    lastBrowsed = pickedFile.name;
  }
  edit1.value = lastBrowsed;
});
fileInput.addEventListener("cancel", () => { edit1.value = lastBrowsed; });

// A file dropped anywhere on the page names the source; nothing starts.
let dragDepth = 0;
document.addEventListener("dragenter", (event) => {
  event.preventDefault();
  dragDepth += 1;
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", () => {
  dragDepth = Math.max(0, dragDepth - 1);
  if (dragDepth === 0)
    document.body.classList.remove("dragging");
});
document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", (event) => {
  event.preventDefault();
  dragDepth = 0;
  document.body.classList.remove("dragging");
  const file = event.dataTransfer && event.dataTransfer.files[0];
  if (file) {
    pickedFile = file;
    edit1.value = file.name;
  }
});

// Exit: a page cannot close its own tab; it ends its session instead.
function exit() {
  window.close();
  if (download)
    URL.revokeObjectURL(download.url);
  if (worker)
    worker.terminate();
  document.querySelector("main").replaceChildren(
      Object.assign(document.createElement("p"), {
        textContent: "VELMORA has ended. Close this tab, or reload the page to convert again.",
      }));
}

$("Button1").addEventListener("click", start);
$("Button2").addEventListener("click", () => showBox(texts.informationCaption, "information",
                                                     texts.infoText));
$("Button3").addEventListener("click", exit);
$("Button4").addEventListener("click", browse);
edit1.addEventListener("dblclick", browse);
// Enter in a text field starts nothing; no button is a default button.
for (const field of [edit1, edit2, contestId])
  field.addEventListener("keydown", (event) => {
    if (event.key === "Enter")
      event.preventDefault();
  });
format.addEventListener("change", () => {
  chosen = true;
  chooseFormat(format.selectedIndex);
});
contestId.addEventListener("input", () => {
  chosen = true;
  store(texts.storageKeys.contestId, contestId.value);
});
formatChosen();
edit1.focus();
// The core compiles while the user picks a log, not after Start.
startWorker();
worker.postMessage({ stored: true, format: stored(texts.storageKeys.format),
                     contestId: stored(texts.storageKeys.contestId) });
