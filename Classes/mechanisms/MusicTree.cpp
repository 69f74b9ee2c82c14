#include "mechanisms/MusicTree.h"

#include <new>

MusicTree* MusicTree::create(const std::string& musicOrder, int bridgeIndex) {
    auto* tree = new (std::nothrow) MusicTree();
    if (tree != nullptr && tree->init(musicOrder, bridgeIndex)) {
        tree->autorelease();
        return tree;
    }
    delete tree;
    return nullptr;
}

bool MusicTree::init(const std::string&, int) { return Sprite::init(); }
