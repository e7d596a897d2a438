/*
 * Tests the counting done by Ref, RefPtr and the autorelease pool, using a Probe that adds one to
 * a counter when it is destroyed.
 */
#include "engine/core/Ref.h"

#include <gtest/gtest.h>

namespace {

struct Probe : velk::Ref {
    explicit Probe(int* deaths) : deaths(deaths) {}
    Probe() = default;
    ~Probe() override {
        if (deaths) ++*deaths;
    }
    // A null counter makes init fail, which is how the failure path of createWithInit is reached.
    bool init(int* counter) {
        deaths = counter;
        return counter != nullptr;
    }
    int* deaths = nullptr;
};

TEST(Ref, AutoreleasedObjectNobodyKeptDiesAtPoolClear) {
    int deaths = 0;
    Probe* kept = velk::createWithInit<Probe>(&deaths);
    Probe* dropped = velk::createWithInit<Probe>(&deaths);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(dropped, nullptr);
    velk::RefPtr<Probe> holder(kept);
    velk::AutoreleasePool::getInstance().clear();
    // The pool gives up its reference to both objects, and only the one with a holder survives.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    holder.reset();
    EXPECT_EQ(deaths, 2);
}

TEST(Ref, FailedInitDestroysAtOnceAndAnswersNull) {
    EXPECT_EQ(velk::createWithInit<Probe>(static_cast<int*>(nullptr)), nullptr);
    EXPECT_EQ(velk::AutoreleasePool::getInstance().size(), 0u);
}

TEST(Ref, RefPtrCopiesAndMovesKeepOneCountEach) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    {
        velk::RefPtr<Probe> a(probe);
        velk::RefPtr<Probe> b = a;
        velk::RefPtr<Probe> c = std::move(b);
        EXPECT_EQ(probe->getReferenceCount(), 3u);
        EXPECT_FALSE(b);
    }
    // The reference that came with new outlasts the RefPtrs, so it has to be released by hand.
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

}  // namespace
