/*
 * Reads the processor's vendor text, name, numbers and feature flags through a query function and
 * offers them as published properties. The constructors lead to Decode, which runs once and asks
 * for one leaf after another, going on only as far as the answers allow. Whatever is not reached
 * keeps its initial zero, false or empty text. Since the query is a parameter, the decoding also
 * works on supplied register values.
 */
#include "controls/foundation/ZvCPUInfo.h"

#include "platform/os/SystemInfo.h"

#include <cstring>

namespace {

// The last element of flags_, published as ExistCPUInfo.
constexpr Integer ExistFlag = 16;

// Bits of edx of leaf 1 that give the flags 0 to 12, in flag order.
constexpr int FeatureBits[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 15, 23};

AnsiString RegisterText(std::initializer_list<uint32_t> registers)
{
    AnsiString text;
    for (uint32_t r : registers) {
        char bytes[4];
        // Copies the bytes in memory order, so on a little-endian machine the lowest byte comes
        // first: 0x756E6547 gives "Genu".
        std::memcpy(bytes, &r, 4);
        text.append(bytes, 4);
    }
    return text;
}

// Index is the position in flags_: 0 to 12 follow FeatureBits, 13 to 15 are set for AMD processors
// only, 16 is ExistFlag. Both sides must change together.
const TPublished<TZvCPUInfoObject> published =
    TPublished<TZvCPUInfoObject>()
        .Property("IDString", &TZvCPUInfoObject::IDString, &TZvCPUInfoObject::SetIgnoredText)
        .Property("CPUName", &TZvCPUInfoObject::CPUName, &TZvCPUInfoObject::SetIgnoredText)
        .Property("Stepping", &TZvCPUInfoObject::Stepping, &TZvCPUInfoObject::SetIgnoredNumber)
        .Property("Model", &TZvCPUInfoObject::Model, &TZvCPUInfoObject::SetIgnoredNumber)
        .Property("Family", &TZvCPUInfoObject::Family, &TZvCPUInfoObject::SetIgnoredNumber)
        .Property("FPU", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(0)
        .Property("VirtualModeExtensions", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(1)
        .Property("DebuggingExtensions", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(2)
        .Property("PageSizeExtensions", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(3)
        .Property("TimeStampCoutner", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(4)
        .Property("K86_ModelSpecificRegisters", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(5)
        .Property("MachineCheckException", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(6)
        .Property("CMP_XCHG_8B", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(7)
        .Property("APIC", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(8)
        .Property("MemoryTypeRangeRegisters", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(9)
        .Property("GlobalPaging", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(10)
        .Property("Cond_MOVE_Instruct", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(11)
        .Property("MMX", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(12)
        .Property("SysCallAndSysRet", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(13)
        .Property("FPCond_MOVE_Instruct", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(14)
        .Property("AMD3DNow", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(15)
        .Property("ExistCPUInfo", &TZvCPUInfoObject::Flag, &TZvCPUInfoObject::SetIgnored).Index(16);

}  // namespace

TZvCPUInfoObject::TZvCPUInfoObject(TPersistent* Owner) : TZvCPUInfoObject(Owner, &CpuId) {}

TZvCPUInfoObject::TZvCPUInfoObject(TPersistent* Owner, const TZvCpuIdQuery& Query) : TZvObject(Owner)
{
    Decode(Query);
}

void TZvCPUInfoObject::Decode(const TZvCpuIdQuery& Query)
{
    const auto leaf0 = Query(0);
    // Without the instruction ExistCPUInfo stays false, as do all other flags.
    if (!leaf0) return;
    flags_[ExistFlag] = true;
    // The vendor text lies in ebx, edx, ecx, in that order.
    idString_ = RegisterText({(*leaf0)[1], (*leaf0)[3], (*leaf0)[2]});
    if ((*leaf0)[0] >= 1) {
        const auto leaf1 = Query(1);
        if (leaf1) {
            // Three fields of four bits each: eax = 0x633 gives stepping 3, model 3 and family 6.
            stepping_ = (*leaf1)[0] & 15;
            model_ = ((*leaf1)[0] >> 4) & 15;
            family_ = ((*leaf1)[0] >> 8) & 15;
            // Bit 23 of edx, for example, is the last entry of FeatureBits and lands in flag 12,
            // MMX.
            for (int i = 0; i < 13; ++i) flags_[i] = ((*leaf1)[3] >> FeatureBits[i]) & 1;
        }
    }
    // For other vendors the name stays empty and flags 13 to 15 stay false.
    if (idString_ != "AuthenticAMD") return;
    const auto extended = Query(0x80000000);
    // eax of this leaf is the highest extended leaf, so it is checked before any higher one is
    // asked for.
    if (!extended || (*extended)[0] < 0x80000001) return;
    if (const auto ext1 = Query(0x80000001)) {
        flags_[13] = ((*ext1)[3] >> 11) & 1;
        flags_[14] = ((*ext1)[3] >> 16) & 1;
        flags_[15] = ((*ext1)[3] >> 31) & 1;
    }
    if ((*extended)[0] < 0x80000004) return;
    // Three leaves of 16 bytes make up to 48 characters, here in plain register order.
    for (uint32_t leaf = 0x80000002; leaf <= 0x80000004; ++leaf)
        if (const auto r = Query(leaf)) cpuName_ += RegisterText({(*r)[0], (*r)[1], (*r)[2], (*r)[3]});
    // Drops the padding from the first zero byte on; without one, find gives npos and the whole
    // text stays.
    cpuName_ = cpuName_.substr(0, cpuName_.find('\0'));
}
