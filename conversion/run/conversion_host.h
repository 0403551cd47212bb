#ifndef VELMORA_CONVERSION_RUN_CONVERSION_HOST_H
#define VELMORA_CONVERSION_RUN_CONVERSION_HOST_H

#include <cstdint>
#include <string>

namespace velmora {

/// What a run shows of itself. The window implements it; so does the
/// command-line tool. Every call comes from the thread that started the run.
class ConversionHost {
public:
  virtual ~ConversionHost() = default;
  virtual void ShowProgress() = 0;
  virtual void SetProgressMax(std::int32_t maximum) = 0;
  virtual void SetProgressPosition(std::int32_t position) = 0;
  virtual void HideProgress() = 0;
  virtual void ProcessPendingEvents() = 0;
  virtual void ShowErrorBox(const std::string &text) = 0;
  virtual void ShowInformationBox(const std::string &text) = 0;
  virtual void ShowPlainBox(const std::string &text) = 0;
  /// A remark on the output that needs no answer, such as data some records
  /// had to leave out; after the records, before the summary. A host without
  /// a place for it leaves it.
  virtual void ShowNote(const std::string &text) { (void)text; }
};

} // namespace velmora

#endif
