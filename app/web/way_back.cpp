// The way back in the page: what an ADIF log holds, an EDI log's header, and
// the contest's EDI logs written, each answered to the worker as one JSON
// text ("back-..." posts; ui/web/worker.js takes them). The logs themselves
// go out as outputs, as the forward direction's do.
#include "conversion/conversion_error.h"
#include "conversion/edi/edi_header.h"
#include "conversion/edi/edi_log.h"
#include "conversion/run/edi_run.h"
#include "conversion/run/qso_selection.h"
#include "conversion/run/selection_read.h"

#include "app/web/lines.h"

#include <emscripten.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// clang-format off
EM_JS(void, velmora_back_post, (const char *kind, const char *json), {
  Module.onHostCall(UTF8ToString(kind), UTF8ToString(json), 0);
});
// clang-format on

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

template <typename Range> std::string JsonList(const Range &texts) {
  std::string out = "[";
  for (const auto &text : texts)
    out += (out.size() > 1 ? "," : "") + Json(text);
  return out + "]";
}


// "2025-06-07T14:00", as the page's date fields and ParseUtcMoment take it.
std::string Moment(std::int64_t minute) {
  std::string text = velmora::MinuteText(minute);
  text[10] = 'T';
  return text;
}

void Answer(const char *kind, const std::string &json) { velmora_back_post(kind, json.c_str()); }

void Fail(const char *kind, const std::exception &error) {
  const auto *conversion = dynamic_cast<const velmora::ConversionError *>(&error);
  Answer(kind, "{\"error\":" + Json(conversion ? conversion->Message() : error.what()) + "}");
}

} // namespace

/// What the ADIF log holds from 6 m up: each band's QSOs, first and last
/// time and contest ids, the periods of activity, and what the log says of
/// the own station, for the header form's hints.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_adif_summary(const char *sourceFile) {
  try {
    const velmora::SelectionRead read = velmora::ReadSelection(sourceFile, {});
    const velmora::QsoSelection &selection = read.Selection;
    struct Band {
      std::int64_t qsos = 0, first = 0, last = 0;
      std::set<std::string> contestIds;
    };
    std::map<int, std::pair<std::string, Band>> bands;
    for (const auto &qso : selection.Qsos()) {
      auto &[name, band] = bands[velmora::EdiBandOrder(qso.Band)];
      name = std::string(velmora::EdiBandFor(qso.Band));
      band.first = band.qsos == 0 ? qso.Minute : std::min(band.first, qso.Minute);
      band.last = band.qsos == 0 ? qso.Minute : std::max(band.last, qso.Minute);
      ++band.qsos;
      if (!qso.ContestId.empty())
        band.contestIds.insert(qso.ContestId);
    }
    std::string json = "{\"adif\":" + std::string(read.SawField ? "true" : "false") +
                       ",\"vhf\":" + std::to_string(selection.OnVhf()) + ",\"bands\":[";
    for (const auto &[order, entry] : bands) {
      const auto &[name, band] = entry;
      json += (json.back() == '[' ? "" : ",") + std::string("{\"band\":") + Json(name) +
              ",\"qsos\":" + std::to_string(band.qsos) + ",\"first\":" + Json(Moment(band.first)) +
              ",\"last\":" + Json(Moment(band.last)) + ",\"contestIds\":" + JsonList(band.contestIds) + "}";
    }
    json += "],\"periods\":[";
    for (const auto &period : selection.Periods()) {
      std::string perBand = "{";
      for (const auto &[band, count] : period.QsosPerBand)
        perBand += (perBand.size() > 1 ? "," : "") + Json(velmora::EdiBandFor(band)) + ":" +
                   std::to_string(count);
      json += (json.back() == '[' ? "" : ",") + std::string("{\"from\":") + Json(Moment(period.First)) +
              ",\"last\":" + Json(Moment(period.Last)) + ",\"to\":" + Json(Moment(period.Last + 1)) +
              ",\"bands\":" + perBand + "},\"contestIds\":" + JsonList(period.ContestIds) + "}";
    }
    json += "],\"station\":{";
    const auto &station = selection.StationFields();
    std::vector<std::pair<const char *, std::string>> hints;
    if (!selection.Qsos().empty()) {
      hints.emplace_back("PCall", selection.Qsos().front().StationCall);
      hints.emplace_back("PWWLo", selection.Qsos().front().OwnLocator);
    }
    for (const auto &[key, field] : {std::pair{"TName", "CONTEST_ID"}, std::pair{"RName", "MY_NAME"},
                                     std::pair{"STXEq", "MY_RIG"}, std::pair{"SRXEq", "MY_RIG"},
                                     std::pair{"SAnte", "MY_ANTENNA"}, std::pair{"SPowe", "TX_PWR"},
                                     std::pair{"SAntH", "MY_ALTITUDE"}}) {
      if (const auto found = station.find(field); found != station.end())
        hints.emplace_back(key, velmora::EdiFieldText(found->second));
    }
    for (const auto &[key, value] : hints) {
      if (!value.empty())
        json += (json.back() == '{' ? "" : ",") + Json(key) + ":" + Json(value);
    }
    Answer("back-summary", json + "}}");
  } catch (const std::exception &error) {
    Fail("back-summary", error);
  }
}

/// The keys and remarks of an EDI log's header, as --header reads them.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_edi_header(const char *sourceFile) {
  try {
    if (!velmora::BeginsAsEdiLog(sourceFile)) { // a picked file: no folder to ask
      Answer("back-header", "{\"error\":" + Json("\"" + std::string(sourceFile) +
                                                 "\" is not an EDI log: it has no [REG1TEST] line.") +
                                "}");
      return;
    }
    const velmora::EdiHeader header = velmora::ReadEdiHeaderTemplate(sourceFile);
    std::string json = "{\"keys\":{";
    for (std::size_t i = 0; i < velmora::kEdiHeaderKeys.size(); ++i)
      json += (i == 0 ? "" : ",") + Json(velmora::kEdiHeaderKeys[i]) + ":" + Json(header.Values[i]);
    Answer("back-header", json + "},\"remarks\":" + JsonList(header.Remarks) + "}");
  } catch (const std::exception &error) {
    Fail("back-header", error);
  }
}

/// The contest's EDI logs, as velmora-cli --to-edi writes them: settings are
/// KEY=VALUE lines, remarks a line each, from and to YYYY-MM-DDTHH:MM (to
/// exclusive) or empty, scoring 0 km, 1 mgm, 2 squares.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_to_edi(const char *sourceFile, const char *settings,
                                                    const char *remarks, const char *from,
                                                    const char *to, const char *contestId,
                                                    int scoring, int multiplier, int withEme,
                                                    const char *version) {
  try {
    velmora::EdiRunOptions options;
    options.SourceFile = sourceFile;
    for (const auto &line : velmora::web::Lines(settings)) {
      const std::size_t equals = line.find('=');
      if (equals != std::string::npos)
        options.Settings.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    options.Remarks = velmora::web::Lines(remarks);
    if (*from)
      options.From = velmora::ParseUtcMoment(from);
    if (*to)
      options.To = velmora::ParseUtcMoment(to);
    options.ContestId = contestId;
    options.Scoring = scoring == 1   ? velmora::ScoringRule::Mgm
                      : scoring == 2 ? velmora::ScoringRule::Squares
                                     : velmora::ScoringRule::Km;
    options.BandMultiplier = multiplier < 1 ? 1 : multiplier;
    options.WithEme = withEme != 0;
    options.Version = version;
    const velmora::EdiRunResult result = velmora::RunEdiConversion(options);
    using Outcome = velmora::EdiRunResult::Outcome;
    std::string json = "{\"outcome\":";
    json += result.What == Outcome::Written  ? "\"written\""
            : result.What == Outcome::Refused ? "\"refused\""
            : result.What == Outcome::MissingKey ? "\"missing-key\""
                                                 : "\"bad-usage\"";
    json += ",\"message\":" + Json(result.Message) + ",\"details\":" + JsonList(result.Details);
    // A note that names a log goes with it.
    std::vector<std::string> general;
    std::vector<std::vector<std::string>> own(result.Logs.size());
    for (const auto &note : result.Notes) {
      bool placed = false;
      for (std::size_t i = 0; i < result.Logs.size() && !placed; ++i) {
        const std::string prefix = result.Logs[i].Path + ": ";
        if (note.starts_with(prefix)) {
          own[i].push_back(note.substr(prefix.size()));
          placed = true;
        }
      }
      if (!placed)
        general.push_back(note);
    }
    json += ",\"notes\":" + JsonList(general) + ",\"logs\":[";
    for (std::size_t i = 0; i < result.Logs.size(); ++i) {
      const auto &log = result.Logs[i];
      json += (i == 0 ? "" : ",") + std::string("{\"name\":") + Json(log.Path) +
              ",\"qsos\":" + std::to_string(log.Qsos) + ",\"band\":" + Json(log.Band) +
              ",\"own\":" + Json(log.OwnLocator) + ",\"points\":" + std::to_string(log.Points) +
              ",\"total\":" + std::to_string(log.Total) + ",\"squares\":" + JsonList(log.Squares) +
              ",\"bestDx\":" + Json(log.BestDx) + ",\"notes\":" + JsonList(own[i]) + "}";
    }
    Answer("back-run", json + "]}");
  } catch (const std::exception &error) {
    Fail("back-run", error);
  }
}
