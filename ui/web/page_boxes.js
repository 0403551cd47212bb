// The page's boxes: Info, a failure that belongs to no log, and the one
// question; each a modal <dialog>. Icons are drawn inline for them and the
// field's error.
// Icons drawn inline: an emoji may show as nothing where no emoji font is.
const glyph = 'style="fill: none; stroke: var(--card); stroke-width: 2.4; stroke-linecap: round"';
const icon = (kind, inner) => `<svg class="icon-${kind}" viewBox="0 0 24 24" aria-hidden="true" ` +
  `focusable="false"><circle cx="12" cy="12" r="11" fill="currentColor"/>${inner}</svg>`;
const icons = {
  error: icon("error", `<path d="M12 6.5v7" ${glyph}/><path d="M12 17.5v.1" ${glyph}/>`),
  information: icon("information", `<path d="M12 6.5v.1" ${glyph}/><path d="M12 10.5v7" ${glyph}/>`),
  question: icon("question", `<path d="M9.2 9.3a2.9 2.9 0 1 1 4 2.6c-.8.4-1.2.9-1.2 1.8v.6" ${glyph}/>` +
                             `<path d="M12 17.8v.1" ${glyph}/>`),
};

// Info (and a failure that belongs to no log) as a modal box: Enter or Escape
// closes it, and the focus goes back where it was.
const box = $("box");
function showBox(caption, kind, text) {
  return new Promise((resolve) => {
    const before = document.activeElement;
    $("box-caption").textContent = caption;
    $("box-icon").innerHTML = icons[kind];
    $("box-icon").dataset.icon = kind;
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
$("question-icon").innerHTML = icons.question;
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
