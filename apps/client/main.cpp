#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::puts("usage: corva-client [--frames N] [--data DIR] [--content DIR]");
            return 0;
        }
    }
    return 0;
}
