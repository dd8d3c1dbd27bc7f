// The whole career against the real backend server: every save goes over the wire, and
// after every series end a fresh read of the player's data loads the same career.

#include <gtest/gtest.h>

#include "CareerFixture.h"

namespace {

class CareerOnTheServer : public CareerFixture {
protected:
    CareerOnTheServer() : CareerFixture(true) {}
};

TEST_F(CareerOnTheServer, ACareerRunsThroughAllSixteenSeriesWithAFailedSeriesAndTheRestart) {
    PlayWholeCareer();
}

}  // namespace
