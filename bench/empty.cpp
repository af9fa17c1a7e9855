// The baseline of bench/startup-cost: a program that does nothing, built and
// linked as cmmdc is. <iostream>, so that the C++ runtime is linked and
// started as it is for cmmdc.
#include <iostream>

int main()
{
    return 0;
}
