#pragma once

#include "TestTypes.h"

#include <gtest/gtest.h>
#include <memory>

// Each test runs on a machine store of its own, dropped with everything in it afterwards.
class ObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessNewlyLoadedUObjects();
        Store = std::make_unique<FObjectStore>();
        Scope = std::make_unique<FObjectStore::FScope>(*Store);
        Package = CreatePackage("/Game/Test");
    }
    void TearDown() override
    {
        Scope.reset();
        Store.reset();
    }

    std::unique_ptr<FObjectStore> Store;
    std::unique_ptr<FObjectStore::FScope> Scope;
    UPackage* Package = nullptr;
};
