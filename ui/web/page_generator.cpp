// Builds the web page, one self-contained HTML file: the form's controls and
// texts from the window's description, the page's scripts, the worker's script
// with the core compiled to WebAssembly, and the icon, all inlined.
// Usage: velmora-web-page TEMPLATE WORKER_JS CORE_JS ZIP_JS ICON_PNG OUTPUT FORM_JS PAGE_JS...
#include "ui/form/form.h"
#include "ui/form/way_back_flow.h"
#include "ui/form/way_back_elements.h"
#include "ui/form/way_back_form.h"
#include "ui/form/check_form.h"
#include "ui/web/page_back_markup.h"
#include "ui/web/page_check_markup.h"
#include "ui/web/page_text.h"

#include <algorithm>
#include <fstream>
#include <utility>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velmora::web::Caption;
using velmora::web::Html;
using velmora::web::Js;
using velmora::form::Control;
using velmora::form::ControlKind;

std::string ReadAll(const char *path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    throw std::runtime_error(std::string("cannot read ") + path);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const auto byte = [&](std::size_t at) {
      return at < bytes.size() ? static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) : 0u;
    };
    const unsigned triple = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += kDigits[triple >> 18 & 63];
    out += kDigits[triple >> 12 & 63];
    out += i + 1 < bytes.size() ? kDigits[triple >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[triple & 63] : '=';
  }
  return out;
}

// What the page leaves out of the window, and why: the page lays its
// controls out in the order of the task (logs, options, Start) rather than
// the window's Tab order, and has no use for these.
constexpr std::string_view kLeftOut[] = {
    "Label1", "Edit1", "Button4", // the drop zone is the file chooser, for several logs
    "Button3",                    // Exit: the browser closes its tab
};

// Short hints under the page's controls, for what their captions leave open.
struct Hint {
  std::string_view control, text;
};
constexpr Hint kHints[] = {
    {"GroupBox2", "Added to each QSO's comment."},
    {"CheckBox6", "The call you used, from the log's PCall line."},
    {"CheckBox7", "Each QSO's distance in km, from the log's QRB column."},
};
// One a format choice, in the drop-down's order.
constexpr std::string_view kFormatHints[] = {
    "ADIF as the DX4WIN logger imports it.",
    "Standard ADIF 3 for any other logbook: the band from PBand, fields by their ADIF names.",
};
static_assert(std::size(kFormatHints) == velmora::form::kFormatChoices.size());

std::string_view HintOf(std::string_view control) {
  for (const auto &hint : kHints) {
    if (hint.control == control)
      return hint.text;
  }
  return {};
}

// The label just before a field in the description is its caption.
const Control &LabelOf(const Control &field) {
  const Control *label = nullptr;
  for (const auto &other : velmora::form::kControls) {
    if (&other == &field)
      break;
    if (other.kind == ControlKind::Label)
      label = &other;
  }
  if (label == nullptr)
    throw std::runtime_error(std::string("no label for ") + field.name);
  return *label;
}

// A control as HTML, with everything that belongs to it: a field with its
// label, a group box with its check boxes in the window's Tab order. Adds
// every control it writes to placed.
std::string ControlMarkup(const Control &control, std::set<std::string_view> &placed) {
  std::ostringstream html;
  const std::string_view name = control.name;
  switch (control.kind) {
  case ControlKind::Edit:
  case ControlKind::DropDown: {
    const Control &label = LabelOf(control);
    html << "<label id=\"" << label.name << "\" for=\"" << name << "\">" << Html(label.text)
         << "</label>\n";
    placed.insert(label.name);
    if (control.kind == ControlKind::DropDown) {
      html << "<select id=\"" << name << "\" aria-describedby=\"" << name << "-hint\">\n";
      for (const auto &choice : velmora::form::kFormatChoices)
        html << "<option value=\"" << choice.stored << "\">" << Html(choice.text) << "</option>\n";
      html << "</select>\n<p class=\"hint\" id=\"" << name << "-hint\">" << Html(kFormatHints[0])
           << "</p>";
      break;
    }
    html << "<input id=\"" << name << "\" type=\"text\" autocomplete=\"off\" spellcheck=\"false\"";
    if (name == "Edit2")
      html << " maxlength=\"" << velmora::form::kMaxCommentLength << "\"";
    if (name == "Edit3")
      html << " maxlength=\"" << velmora::form::kMaxContestIdLength << "\"";
    html << ">";
    break;
  }
  case ControlKind::Button:
    html << "<button id=\"" << name << "\" type=\"button\">" << Html(control.text) << "</button>";
    break;
  case ControlKind::GroupBox:
    html << "<fieldset id=\"" << name << "\"";
    if (!HintOf(name).empty())
      html << " aria-describedby=\"" << name << "-hint\"";
    html << "><legend>" << Html(control.text) << "</legend>\n";
    if (!HintOf(name).empty())
      html << "<p class=\"hint\" id=\"" << name << "-hint\">" << Html(HintOf(name)) << "</p>\n";
    for (const char *boxName : velmora::form::kTabOrder) {
      const Control &box = *velmora::form::Find(boxName);
      if (box.kind != ControlKind::CheckBox || box.parent == nullptr || box.parent != name)
        continue;
      const std::string_view hint = HintOf(box.name);
      html << "<label class=\"check\"><input id=\"" << box.name << "\" type=\"checkbox\" checked";
      if (!hint.empty())
        html << " aria-describedby=\"" << box.name << "-hint\"";
      html << "> " << Html(box.text) << "</label>\n";
      if (!hint.empty())
        html << "<p class=\"hint\" id=\"" << box.name << "-hint\">" << Html(hint) << "</p>\n";
      placed.insert(box.name);
    }
    html << "</fieldset>";
    break;
  default:
    throw std::runtime_error("not placed on its own: " + std::string(name));
  }
  placed.insert(name);
  return html.str();
}

// Puts each control where the template has @NAME@; every control of the
// window is placed or left out on purpose.
void PlaceControls(std::string &page) {
  std::set<std::string_view> placed(std::begin(kLeftOut), std::end(kLeftOut));
  for (const auto &control : velmora::form::kControls) {
    std::string placeholder(1, '@');
    placeholder.append(control.name).push_back('@');
    if (page.find(placeholder) != std::string::npos)
      page.replace(page.find(placeholder), placeholder.size(), ControlMarkup(control, placed));
  }
  for (const auto &control : velmora::form::kControls) {
    if (!placed.contains(control.name))
      throw std::runtime_error(std::string("not placed: ") + control.name);
  }
}

// The scoring choice that is mgm, as the page's drop-down numbers its options.
std::size_t MgmChoice() {
  const auto &choices = velmora::form::kScoringChoices;
  const auto *mgm = std::find_if(std::begin(choices), std::end(choices),
                                 [](const auto &choice) { return choice.rule == velmora::ScoringRule::Mgm; });
  return static_cast<std::size_t>(mgm - std::begin(choices));
}

// The way back's form as the page's script takes it: its fields' keys (the
// fields themselves are in the HTML), those kept for the next contest, the
// own call and locator, and the texts the script shows.
std::string WayBackTexts() {
  namespace form = velmora::form;
  std::vector<std::string> keys = form::HeaderKeys(), kept;
  std::copy_if(keys.begin(), keys.end(), std::back_inserter(kept), form::IsKept);
  const auto list = [](const auto &texts) {
    std::string js = "[";
    for (const auto &text : texts)
      js += (js.size() > 1 ? ", " : "") + Js(text);
    return js + "]";
  };
  std::string warnings;
  for (const std::string &key : keys) {
    if (const form::HeaderField *field = form::FindField(key); field && field->warning)
      warnings += (warnings.empty() ? "" : ", ") + Js(key) + ": " + Js(field->warning);
  }
  std::ostringstream js;
  js << "{keys: " << list(keys) << ", kept: " << list(kept) << ", ownKeys: " << list(form::kOwnKeys)
     << ", firstDay: " << Js(form::kFirstDay) << ", lastDay: " << Js(form::kLastDay) << ", warnings: {" << warnings
     << "}, mendTheField: " << Js(form::kMendTheField) << ", outdated: " << Js(form::kOutdated)
     << ", forgotten: " << Js(form::kForgotten) << ", filled: " << Js(form::FilledStatus("%1"))
     << ", forgetCaption: " << Js(form::kForgetDetails) << ", forgetQuestion: " << Js(form::kForgetQuestion)
     << ", periodTyped: " << Js(form::kPeriodTyped) << ", checkTheLog: " << Js(form::kCheckTheLog) << ", scoreByMgm: " << Js(form::kScoreByMgm) << ", mgmChoice: " << Js(std::to_string(MgmChoice())) << "}";
  return js.str();
}

// The check's words its script shows.
std::string CheckTexts() {
  namespace form = velmora::form;
  std::ostringstream js;
  js << "{fold: " << Js(Caption(form::kFold)) << ", unfold: " << Js(Caption(form::kUnfold))
     << ", showLine: " << Js(Caption(form::kShowLine)) << ", title: " << Js(form::kCheckTitle)
     << ", cancelled: " << Js(form::kCheckCancelled) << "}";
  return js.str();
}

// The main window's button as the page's mode: its caption, without the
// ellipsis of a button that opens a window.
std::string ModeCaption(std::string_view button) {
  std::string caption = Caption(button);
  const std::string_view ellipsis = "\u2026";
  if (caption.ends_with(ellipsis))
    caption.erase(caption.size() - ellipsis.size());
  return caption;
}

// What the page's script takes from the description.
std::string Texts() {
  std::ostringstream js;
  js << "{applicationTitle: " << Js(velmora::form::kApplicationTitle)
     << ", version: " << Js(VELMORA_VERSION)
     << ", windowCaption: " << Js(velmora::form::kWindowCaption)
     << ", errorCaption: " << Js(velmora::form::kErrorCaption)
     << ", informationCaption: " << Js(velmora::form::kInformationCaption)
     << ", infoText: " << Js(velmora::form::PageInfoText())
     << ", shownNotes: " << velmora::form::kShownNotes
     << ", storageKeys: {format: " << Js(std::string(velmora::form::kSettingsApplication) + "." +
                                          velmora::form::kFormatSetting)
     << ", contestId: " << Js(std::string(velmora::form::kSettingsApplication) + "." +
                              velmora::form::kContestIdSetting)
     << "}, formatChoices: [";
  const char *comma = "";
  for (const auto &choice : velmora::form::kFormatChoices) {
    js << comma << "{stored: " << Js(choice.stored) << ", contestId: "
       << (choice.format == velmora::OutputFormat::Adif3 ? "true" : "false") << "}";
    comma = ", ";
  }
  js << "], formatHints: [";
  comma = "";
  for (const auto hint : kFormatHints) {
    js << comma << Js(hint);
    comma = ", ";
  }
  js << "], back: " << WayBackTexts() << ", check: " << CheckTexts() << ", checkBoxes: [";
  const char *separator = "";
  for (const auto &control : velmora::form::kControls) {
    if (control.kind == ControlKind::CheckBox) {
      js << separator << Js(control.name);
      separator = ", ";
    }
  }
  js << "]}";
  return js.str();
}

// Every occurrence of placeholder, looked for in the template's text only.
void Replace(std::string &text, std::string_view placeholder, const std::string &value) {
  auto at = text.find(placeholder);
  if (at == std::string::npos)
    throw std::runtime_error("the template has no " + std::string(placeholder));
  for (; at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 9) {
    std::cerr << "usage: velmora-web-page TEMPLATE WORKER_JS CORE_JS ZIP_JS ICON_PNG OUTPUT FORM_JS "
                 "PAGE_JS...\n";
    return 64;
  }
  try {
    std::string page = ReadAll(argv[1]);
    // The worker: the core, the ZIP library, then the worker's own script.
    const std::string core =
        ReadAll(argv[3]) + "\n" + ReadAll(argv[4]) + "\n" + ReadAll(argv[2]);
    // The page's scripts, one per concern, in the order given: one script, one scope.
    std::string pageScripts;
    for (int i = 8; i < argc; ++i)
      pageScripts += ReadAll(argv[i]) + "\n";
    // The form's rules, compiled for the page's own thread.
    const std::string formRules = ReadAll(argv[7]);
    // Scripts are inlined: a closing tag inside one would end it early.
    for (const std::string *script : std::initializer_list<const std::string *>{&core, &pageScripts, &formRules}) {
      if (script->find("</script") != std::string::npos)
        throw std::runtime_error("a script holds </script");
    }
    Replace(page, "@TITLE@", Html(velmora::form::kPageTitle));
    Replace(page, "@ICON@", Base64(ReadAll(argv[5])));
    PlaceControls(page);
    Replace(page, "@VERSION@", Html(VELMORA_VERSION));
    Replace(page, "@BACK_FILL@", Html(velmora::form::kFillFromEdiLog));
    Replace(page, "@BACK_FORGET@", Html(velmora::form::kForgetDetails));
    Replace(page, "@BACK_WRITE@", Html(velmora::form::kWriteEdiLogs));
    // The way back's fields from its table of controls.
    namespace web = velmora::web;
    const auto &elements = velmora::form::kWayBackElements;
    Replace(page, "@BACK_SUMMARY_FIELDS@", web::FieldsMarkup(elements, &velmora::form::way_back::kSummary));
    Replace(page, "@BACK_HEADER_FIELDS@",
            web::HeaderMarkup() + web::GroupMarkup(elements, velmora::form::way_back::kMore));
    std::string bandColumns;
    for (const char *column : velmora::form::kBandColumns)
      bandColumns += "<th scope=\"col\">" + Html(column) + "</th>";
    Replace(page, "@BACK_BAND_COLUMNS@", bandColumns);
    Replace(page, "@CHECK_MODE@", ModeCaption(velmora::form::kCheckOpen));
    Replace(page, "@CHECK_LOG@", web::CheckMarkup(velmora::form::check::kPath, velmora::form::check::kCancel));
    Replace(page, "@CHECK_OPTIONS@",
            web::CheckMarkup(velmora::form::check::kContest, velmora::form::check::kMultiplier));
    Replace(page, "@CHECK_RESULTS@", web::CheckMarkup(velmora::form::check::kSummary, velmora::form::check::kStatus));
    // Every control of the check's window has its place; Browse is the drop zone.
    for (const auto &element : velmora::form::kCheckElements) {
      if (std::string_view(element.name) != velmora::form::check::kBrowse &&
          page.find("id=\"check-" + std::string(element.name) + "\"") == std::string::npos)
        throw std::runtime_error(std::string("the check's page has no ") + element.name);
    }
    Replace(page, "@TEXTS@", Texts());
    // The scripts last, the larger one at the end: nothing is looked for in them.
    Replace(page, "@FORM@", formRules);
    Replace(page, "@PAGE@", pageScripts);
    Replace(page, "@WORKER@", core);
    std::ofstream out(argv[6], std::ios::binary);
    out << page;
    if (!out.flush())
      throw std::runtime_error(std::string("cannot write ") + argv[6]);
  } catch (const std::exception &error) {
    std::cerr << "velmora-web-page: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
