#pragma once
#include "entry/model/FamilyTypes.h"

// Receives the father's-sibling list that the father's-siblings form hands back when the
// person leaves it with Done or Cancel.
class FatherSiblingDelegate {
public:
    virtual ~FatherSiblingDelegate() = default;
    virtual void finishpassingWithArray(const entry::FatherSiblingList& list) = 0;
};
