// What configure builds to try a way of linking or running: a C++ program
// that starts the runtime and writes "ok".
#include <cstdio>

int main()
{
    std::fputs("ok", stdout);
}
