// haulroad in a web browser: see app/web/WebHost.h.
#include "app/web/WebHost.h"

int main() {
    return hr::RunWeb();
}
