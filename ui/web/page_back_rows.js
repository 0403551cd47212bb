// ADIF → EDI: a row per EDI log written, with its figures, its notes, the
// picture of the large squares worked, a preview and its download, and the
// ZIP of them all.
const backRows = $("back-rows");
const backOutputs = {
  logs: [],      // the EDI logs written: {name, blob, url}
  zipping: null, // the name of the ZIP being made
};

function clearBackResults() {
  for (const output of backOutputs.logs)
    URL.revokeObjectURL(output.url);
  backOutputs.logs = [];
  backRows.replaceChildren();
  $("back-left-out").replaceChildren();
  $("back-results").hidden = true;
  refreshBack();
}
// A change of the header or the contest after a run: its logs are not what
// the form now says.
function outdateBack() {
  if (back.running || backOutputs.logs.length === 0)
    return;
  clearBackResults();
  backStatus.textContent = texts.back.outdated;
}

const notesShown = 3; // a row's notes beyond these are folded, as are the log's

// Notes into a list: the first few, then the rest behind their count.
function appendNotes(list, notes) {
  const item = (note) => Object.assign(document.createElement("li"), { textContent: note });
  list.append(...notes.slice(0, notesShown).map(item));
  if (notes.length <= notesShown)
    return;
  const more = document.createElement("details");
  more.className = "more-notes";
  const rest = document.createElement("ul");
  rest.append(...notes.slice(notesShown).map(item));
  more.append(Object.assign(document.createElement("summary"), {
    textContent: `${plural(notes.length - notesShown, "more note")}` }), rest);
  const holder = document.createElement("li");
  holder.append(more);
  list.append(holder);
}

// Where most of a log's QSOs score nothing for their 4-character locators
// (a WSJT-X log), mgm scoring is one action away.
function mgmOffer(log) {
  if (!log.offersMgm)
    return null;
  const button = Object.assign(document.createElement("button"), {
    type: "button", className: "use-mgm", textContent: texts.back.scoreByMgm });
  button.addEventListener("click", () => {
    $("back-scoring").value = texts.back.mgmChoice;
    showChosen();
    storeBackForm();
    startBack();
  });
  return button;
}

function backRow(log, output) {
  const item = document.createElement("li");
  const text = document.createElement("div");
  const name = Object.assign(document.createElement("span"), { className: "name", textContent: log.name });
  const [call, locator, km] = log.bestDx.split(";");
  const stats = Object.assign(document.createElement("p"), {
    className: "stats",
    textContent: `${log.band}: ${plural(log.qsos, "QSO")}, ${plural(log.points, "point")}, ` +
                 `${plural(log.squares.length, "large square")}` +
                 (call ? `, best DX ${call} in ${locator}, ${km} km` : ""),
  });
  const link = Object.assign(document.createElement("a"), { className: "save", href: output.url,
                                                            download: output.name });
  link.textContent = `Save ${output.name}`;
  const notes = Object.assign(document.createElement("ul"), { className: "notes" });
  appendNotes(notes, log.notes);
  text.append(name, stats, link);
  const offer = mgmOffer(log);
  if (offer)
    text.append(offer);
  if (log.check) { // its findings in the check's mode, as the run scored it
    const check = Object.assign(document.createElement("button"), { type: "button", className: "check-log",
                                                                    textContent: texts.back.checkTheLog });
    check.append(Object.assign(document.createElement("span"), { className: "visually-hidden",
                                                                 textContent: ` ${log.name}` }));
    check.addEventListener("click", () => checkWrittenLog(new File([output.blob], output.name), log.check));
    text.append(check);
  }
  const picture = Object.assign(document.createElement("div"), { className: "squares" });
  picture.append(squareGrid(log.own, log.squares));
  const preview = document.createElement("details");
  const summary = document.createElement("summary");
  summary.append("Show the log", Object.assign(document.createElement("span"), {
    className: "visually-hidden", textContent: ` ${log.name}` }));
  const pre = document.createElement("pre");
  pre.tabIndex = 0;
  pre.setAttribute("aria-label", `The text of ${log.name}`);
  preview.append(summary, pre);
  preview.addEventListener("toggle", async () => {
    if (preview.open && !pre.textContent)
      pre.textContent = await output.blob.text();
  });
  item.append(text, picture, notes, preview);
  return item;
}

// The large squares worked, on a grid around the own one (north up) that
// grows to hold every one, up to gridMost a side; any beyond are counted.
const gridMost = 25;
function squareGrid(own, squares) {
  const svgNs = "http://www.w3.org/2000/svg";
  const at = (square) => [(square.charCodeAt(0) - 65) * 10 + square.charCodeAt(2) - 48,
                          (square.charCodeAt(1) - 65) * 10 + square.charCodeAt(3) - 48];
  const [ownX, ownY] = at(own.toUpperCase());
  const offsets = squares.map((square) => at(square)).map(([x, y]) => [x - ownX, y - ownY]);
  // Square on the own one: as far each way as the farthest, at least 4.
  let reach = Math.max(4, ...offsets.map(([dx, dy]) => Math.max(Math.abs(dx), Math.abs(dy))));
  reach = Math.min(reach, (gridMost - 1) / 2);
  const worked = new Set();
  let beyond = 0;
  for (const [dx, dy] of offsets) {
    if (Math.abs(dx) <= reach && Math.abs(dy) <= reach)
      worked.add(`${dx},${dy}`);
    else
      beyond += 1;
  }
  const side = 2 * reach + 1;
  const svg = document.createElementNS(svgNs, "svg");
  svg.setAttribute("viewBox", `0 0 ${side} ${side}`);
  svg.setAttribute("role", "img");
  svg.setAttribute("aria-label", `${plural(squares.length, "large square")} worked: ${worked.size} ` +
                   `of them on a map of ${side} by ${side} squares around the own square ` +
                   `${own.slice(0, 4).toUpperCase()}, which is marked` + (beyond ? `, ${beyond} farther` : ""));
  for (let dy = reach; dy >= -reach; --dy) {
    for (let dx = -reach; dx <= reach; ++dx) {
      const cell = document.createElementNS(svgNs, "rect");
      cell.setAttribute("x", dx + reach + 0.05);
      cell.setAttribute("y", reach - dy + 0.05);
      cell.setAttribute("width", 0.9);
      cell.setAttribute("height", 0.9);
      cell.setAttribute("class", worked.has(`${dx},${dy}`) ? "grid-worked" : "grid-empty");
      svg.append(cell);
    }
  }
  const mark = document.createElementNS(svgNs, "rect");
  for (const [name, value] of [["x", reach + 0.1], ["y", reach + 0.1], ["width", 0.8], ["height", 0.8]])
    mark.setAttribute(name, value);
  mark.setAttribute("class", "grid-own");
  svg.append(mark);
  return svg;
}

function backZipName() {
  const match = /^(.+?)_[^_]+_([0-9]{8})/.exec(backOutputs.logs[0]?.name ?? "");
  return match ? `${match[1]}_${match[2]}_EDI.zip` : "EDI-logs.zip";
}
function saveAllBack() {
  if (back.running || backOutputs.zipping || backOutputs.logs.length < 2)
    return;
  const name = backZipName();
  backOutputs.zipping = name;
  backSaveAll.setAttribute("aria-disabled", "true");
  refreshBack();
  backStatus.textContent = `Making ${name} of ${plural(backOutputs.logs.length, "EDI log")}`;
  if (!worker)
    startWorker();
  worker.postMessage({ zip: backOutputs.logs.map(({ name, blob }) => ({ name, blob })), name, back: true });
}
function backZipDone(message) {
  backOutputs.zipping = null;
  backSaveAll.removeAttribute("aria-disabled");
  refreshBack();
  if (message.type === "zip-failed") {
    backStatus.textContent = `Cannot make "${message.name}": ${message.text}`;
    return;
  }
  const url = URL.createObjectURL(message.blob);
  Object.assign(document.createElement("a"), { href: url, download: message.name }).click();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
  backStatus.textContent = `${message.name} holds every EDI log written.`;
}

