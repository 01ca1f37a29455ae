#include "MediaBridge/KorvelMediaRun.h"

int main(void)
{
    KorvelMediaRun();
    return 2; /* never reached: the bridge ends the process itself */
}
