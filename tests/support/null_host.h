#ifndef VELMORA_TESTS_SUPPORT_NULL_HOST_H
#define VELMORA_TESTS_SUPPORT_NULL_HOST_H

#include "conversion/run/conversion_run.h"

namespace velmora::test {

/// A host that shows nothing: for runs whose cost or result is measured elsewhere.
class NullHost : public ConversionHost {
public:
  void ShowProgress() override {}
  void SetProgressMax(std::int32_t) override {}
  void SetProgressPosition(std::int32_t) override {}
  void HideProgress() override {}
  void ProcessPendingEvents() override {}
  void ShowErrorBox(const std::string &) override {}
  void ShowInformationBox(const std::string &) override {}
  void ShowPlainBox(const std::string &) override {}
};

} // namespace velmora::test

#endif
