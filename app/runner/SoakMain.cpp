// haulroad-soak: the long random-play check that `./run soak` runs (app/runner/Soak.h).
#include "app/runner/Soak.h"

int main(int argc, char** argv) {
    return hr::RunSoak(argc, argv);
}
