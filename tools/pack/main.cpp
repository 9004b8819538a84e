// kestrom-pack: builds the client's asset bundles from a content folder.
//     kestrom-pack <content folder> <bundle folder> <catalogue file>

#include <exception>
#include <iostream>

#include "platform/bundles/BundlePacker.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: kestrom-pack <content folder> <bundle folder> <catalogue file>\n";
        return 2;
    }
    try {
        const auto result = platform::BundlePacker::Pack(argv[1], argv[2], argv[3]);
        std::cout << "kestrom-pack: " << result.bundles.size() << " bundles, " << result.assets << " assets\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kestrom-pack: " << e.what() << "\n";
        return 1;
    }
}
