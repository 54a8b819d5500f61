// tzGMConfig: the configuration program of the gaming mouse.
#include "config/app/config_program.h"

int main(int argc, char** argv) {
    return tzgm::config::RunConfigProgram(argc, argv);
}
