#pragma once
// The processor's identification, decoded from the register values of the identification instruction.

#include "controls/foundation/ZvObject.h"

#include <array>
#include <functional>
#include <optional>

// eax, ebx, ecx, edx of a leaf; empty when the processor has no identification instruction.
using TZvCpuIdQuery = std::function<std::optional<std::array<uint32_t, 4>>(uint32_t Leaf)>;

class TZvCPUInfoObject : public TZvObject {
public:
    static constexpr Integer FlagCount = 17;  // sixteen feature flags, then ExistCPUInfo

    // Reads this machine's processor.
    explicit TZvCPUInfoObject(TPersistent* Owner);
    TZvCPUInfoObject(TPersistent* Owner, const TZvCpuIdQuery& Query);

    const AnsiString& IDString() const { return idString_; }
    const AnsiString& CPUName() const { return cpuName_; }
    Integer Stepping() const { return stepping_; }
    Integer Model() const { return model_; }
    Integer Family() const { return family_; }
    bool Flag(Integer Index) const { return Index >= 0 && Index < FlagCount && flags_[Index]; }
    // The setters of the published properties do nothing.
    void SetIgnored(Integer, bool) {}
    void SetIgnoredText(const AnsiString&) {}
    void SetIgnoredNumber(Integer) {}

private:
    void Decode(const TZvCpuIdQuery& Query);

    AnsiString idString_, cpuName_;
    Integer stepping_ = 0, model_ = 0, family_ = 0;
    std::array<bool, FlagCount> flags_{};
};
