#include <cstdio>

int main()
{
    std::printf("Zentavor %s\n", ZV_VERSION);
    return 0;
}
