// The program the host starts in the working directory of the exchange file.
#include "run.h"

int main(int argc, char** argv)
{
    return filter_main(argc, argv);
}
