// What the page's scripts share: the elements they work on, and the state of
// the list and of the run. Each script keeps the rest of its state to itself.
// `texts` comes from the window's description.
const $ = (id) => document.getElementById(id);
const comment = $("Edit2"), fileInput = $("file"), progress = $("progress"), rowList = $("rows");
const format = $("ComboBox1"), contestId = $("Edit3"), statusLine = $("status");
const startButton = $("Button1"), cancelButton = $("cancel"), allInOne = $("all-in-one");
const percent = $("percent"), startHint = $("start-hint"), saveAll = $("save-all");
const results = $("results"), fieldError = $("Edit3-error");
const adif3Choice = texts.formatChoices.findIndex((choice) => choice.contestId);

const shared = {
  // The logs, in the order they were added: {file, item, result, link, asAdif3,
  // remove, notes, url, id, kept, output: {name, blob}}. A row's item is its line in
  // the list; its state (item.dataset.state) is "" (ready), "waiting",
  // "converting", "converted", "failed" or "stale".
  logs: [],
  running: false,
  // The run on: {logs, kind: "all" (Start) or "row" (one log as ADIF 3),
  // changed: an option changed meanwhile, refused: the contest id was}.
  run: null,
  current: null, // the log being converted
};
const plural = (count, word) => `${count} ${word}${count === 1 ? "" : "s"}`;
