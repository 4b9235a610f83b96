// The ads' automation hooks, installed by the game root:
//   AddAdsDriverCommands(driver)  {"cmd":"ads","network":"applovin"|"admob","set":{...}} changes that
//                                 network's AdSimulationSettings (keys in AdSimulationSettings.h)
//                                 and answers {"ok":true,"network":"applovin","settings":{...}};
//                                 without "set" it only answers the settings in force.
//   AddAdsSnapshotSection(runtime) the snapshot's "ads": the journal of both networks, in order.
// Both find the ads through `ads` (by default SimulatedAds::Current()); with none, the command
// answers an error and the section is left out.
#pragma once

#include <functional>

namespace engine {
class Driver;
class Runtime;
}  // namespace engine

namespace sdk {

class SimulatedAds;

using SimulatedAdsLookup = std::function<SimulatedAds*()>;

void AddAdsDriverCommands(engine::Driver& driver, SimulatedAdsLookup ads = {});
void AddAdsSnapshotSection(engine::Runtime& runtime, SimulatedAdsLookup ads = {});

}  // namespace sdk
