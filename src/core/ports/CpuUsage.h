#pragma once
// The processor usage in per cent, as the platform measures it. Negative
// figures mean it could not be measured; they never reach a limit of 1 to 100.

class CpuUsage {
public:
    virtual ~CpuUsage() = default;
    virtual int percent() = 0;
};
