// The driver rosters and the profiles of their drivers.

#include <initializer_list>

#include "core/GameConstants.h"
#include "core/VOQDriver.h"

namespace {

using D = GameConstants::Driver;

// Rosters are written by value number, as the career and the skins refer to them.
template <std::size_t N>
constexpr std::array<D, N> Numbers(const int (&values)[N]) {
    // The braces set each slot at once, which a constexpr function needs before C++20. A list
    // longer than N does not compile, but a shorter one does, and its missing tail reads as 0:
    // Numbers<8>({47, 33}) would give 47, 33 and then driver 0 six times. N and the list must
    // therefore change together.
    std::array<D, N> roster{};
    // Order is kept, so slot 0 of the easy midget list holds 47 and slot 7 holds 35. The cast
    // looks up no name: renumbering the enum silently changes who is in each roster.
    for (std::size_t i = 0; i < N; ++i) roster[i] = static_cast<D>(values[i]);
    // With constant arguments the whole call is a constant expression, so the rosters below are
    // filled before any dynamic initializer runs.
    return roster;
}

}  // namespace

// clang-format off
const std::array<D, 35> GameConstants::WingedDrivers = Numbers<35>({
    0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 50,
    55, 56, 57, 58, 59, 60, 34, 43, 61, 62, 63, 64, 65});
// Values 0 to 3 and 34 also stand in the winged roster and 33 in the midget one, so a driver's
// value alone does not tell the car class.
const std::array<D, 18> GameConstants::NonWingedDrivers = Numbers<18>({
    0, 1, 2, 3, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 53});
// The values are not in rising order: 33, 49, 8 and 54 come last, so a driver's position cannot be
// worked out from the value. 43 is shared with the winged roster.
const std::array<D, 19> GameConstants::MidgetDrivers = Numbers<19>({
    3, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 33, 49, 8, 54});
// Apart from 3, which is in all four rosters, these values occur in no other one. From slot 1 on,
// slot i holds 65 + i, so slot 15 is 80.
const std::array<D, 16> GameConstants::BigBlockModifiedDrivers = Numbers<16>({
    3, 66, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80});

// Each of the sixteen lists from here on holds eight different values, all taken from the full
// roster of its class. Nothing checks this at compile time, so a driver removed from a full roster
// stays in these lists until removed by hand.
const std::array<D, 8> GameConstants::MidgetEasyDrivers = Numbers<8>({47, 33, 38, 49, 40, 41, 46, 35});
const std::array<D, 8> GameConstants::MidgetMediumDrivers = Numbers<8>({40, 41, 46, 35, 36, 39, 45, 43});
// Five values carry over from the medium list (35, 36, 39, 45, 43), while 44, 37 and 42 are new.
// 35 is the one driver in the easy, medium and hard lists alike.
const std::array<D, 8> GameConstants::MidgetHardDrivers = Numbers<8>({35, 36, 39, 45, 43, 44, 37, 42});
// This list does not simply build on the hard one: 38, 49 and 33 return from the easy list, and 54
// is at no other midget level. Values 3, 8 and 48 of the full roster appear at no level.
const std::array<D, 8> GameConstants::MidgetInsaneDrivers = Numbers<8>({54, 38, 49, 33, 44, 37, 42, 36});
const std::array<D, 8> GameConstants::NonWingedEasyDrivers = Numbers<8>({31, 25, 27, 34, 28, 26, 29, 23});
const std::array<D, 8> GameConstants::NonWingedMediumDrivers = Numbers<8>({34, 28, 26, 29, 23, 33, 22, 32});
// 25 skips the medium list and returns here from the easy one, so a driver's levels need not be
// adjacent.
const std::array<D, 8> GameConstants::NonWingedHardDrivers = Numbers<8>({29, 23, 33, 22, 32, 25, 30, 24});
// Nobody is new here: each value is already in a lower list, and 29 is in all four. Values 0 to 3
// and 53 of the full roster are in none of them.
const std::array<D, 8> GameConstants::NonWingedInsaneDrivers = Numbers<8>({24, 32, 33, 34, 26, 30, 28, 29});
const std::array<D, 8> GameConstants::WingedEasyDrivers = Numbers<8>({16, 21, 18, 15, 19, 50, 6, 17});
const std::array<D, 8> GameConstants::WingedMediumDrivers = Numbers<8>({50, 6, 17, 9, 11, 13, 14, 10});
const std::array<D, 8> GameConstants::WingedHardDrivers = Numbers<8>({11, 13, 14, 10, 20, 6, 5, 12});
// 64 and 65 are in no lower winged list. 15 and 17 return from the easy list without being in the
// hard one, so this list cannot be derived from its neighbour.
const std::array<D, 8> GameConstants::WingedInsaneDrivers = Numbers<8>({11, 10, 17, 14, 15, 65, 5, 64});
const std::array<D, 8> GameConstants::BigBlockModifiedEasyDrivers = Numbers<8>({72, 73, 74, 75, 76, 79, 77, 78});
const std::array<D, 8> GameConstants::BigBlockModifiedMediumDrivers = Numbers<8>({75, 68, 77, 66, 69, 73, 71, 80});
const std::array<D, 8> GameConstants::BigBlockModifiedHardDrivers = Numbers<8>({67, 74, 73, 66, 80, 69, 79, 70});
// All eight are already in lower lists, the first four (70, 80, 79, 69) in the hard one. From the
// full roster, only 3 has no place at any level.
const std::array<D, 8> GameConstants::BigBlockModifiedInsaneDrivers = Numbers<8>({70, 80, 79, 69, 72, 68, 76, 78});

// Builds the 81 profiles on the first call and returns the same vector from then on; a local
// static is initialized once even if threads arrive together. The last field of an entry, not its
// place in the list, says which driver it describes. The rosters hold bare values and do not check
// for a profile, so a new driver needs an entry here as well.
const std::vector<VOQDriver>& GameConstants::DriverProfiles() {
    // Real names are the keys of saved career standings: never rename one.
    static const std::vector<VOQDriver> profiles{
        {"Vostrel Ember", "Ember", 29, 9, "Polishing trophies", "Vostrel", D::Vostrel_Ember},
        {"Vostrel Cobalt", "Cobalt", 33, 14, "Night practice", "Vostrel", D::Vostrel_Cobalt},
        {"Vostrel Onyx", "Onyx", 41, 20, "Stopwatch collecting", "Vostrel", D::Vostrel_Onyx},
        {"Vostrel Works", "The Works", 45, 25, "Running the shop", "Vostrel", D::Vostrel_Works},
        {"Kade Marlow", "Kid Clay", 37, 6, "Fishing, grilling", "Redclay Flats", D::Kade_Marlow},
        {"Rusty Draveck", "Rust", 42, 22, "Welding art", "Cinder Falls", D::Rusty_Draveck},
        {"Jessa Quillon", "Quill", 20, 2, "Painting helmets", "Oxbow Crossing", D::Jessa_Quillon},
        {"Colt Ambersley", "Colt .45", 51, 8, "Bull riding", "Kettle Prairie", D::Colt_Ambersley},
        {"Wren Tollacker", "Little Wren", 40, 20, "Birdwatching", "Brindle Hollow", D::Wren_Tollacker},
        {"Dax Penhallow", "Daxter", 20, 6, "Kart coaching", "Saltgrass", D::Dax_Penhallow},
        {"Mara Oakvane", "Oak", 30, 3, "Woodturning", "Larkspur Mesa", D::Mara_Oakvane},
        {"Tucker Brasswell", "Brass", 22, 8, "Brass band trumpet", "Harlow Bend", D::Tucker_Brasswell},
        {"Hollis Ridgeborn", "Ridge", 43, 4, "Hiking", "Dustwater", D::Hollis_Ridgeborn},
        {"Sawyer Klinefeld", "Sawbones", 32, 4, "Drumming", "Copper Gulch", D::Sawyer_Klinefeld},
        {"Juno Castellane", "June Bug", 52, 29, "Roller derby", "Millstone", D::Juno_Castellane},
        {"Beck Thornquist", "Becky", 20, 8, "Chess", "Pinewick", D::Beck_Thornquist},
        {"Lacey Dunmorrow", "Lace", 24, 5, "Line dancing", "Granger Station", D::Lacey_Dunmorrow},
        {"Gage Wollaston", "Gauge", 20, 6, "Engine rebuilds", "Fallow Creek", D::Gage_Wollaston},
        {"Rhett Vossberg", "Rhetto", 42, 3, "Archery", "Thistle Ridge", D::Rhett_Vossberg},
        {"Tatum Greyhollow", "Tater", 31, 3, "Baking pies", "Owlhead", D::Tatum_Greyhollow},
        {"Boone Saltmarsh", "Salty", 52, 10, "Sailing", "Bramble Lake", D::Boone_Saltmarsh},
        {"Kit Ellingrove", "Kitbag", 35, 15, "Model trains", "Fort Cinder", D::Kit_Ellingrove},
        {"Nash Corrigale", "Nash Rambler", 26, 10, "Bowling", "Sandhill", D::Nash_Corrigale},
        {"Della Stavenow", "Dell", 24, 11, "Crosswords", "Marrow Junction", D::Della_Stavenow},
        {"Cash Lindqvale", "Cashbox", 36, 19, "Poker nights", "Cloverdell", D::Cash_Lindqvale},
        {"Emmett Rookwell", "Rooky", 28, 3, "Vinyl records", "Iron Prairie", D::Emmett_Rookwell},
        {"Piper Hazelden", "Pipsqueak", 29, 13, "Skateboarding", "Windle Cove", D::Piper_Hazelden},
        {"Quinn Faircloud", "Q", 23, 10, "Astronomy", "Ashby Falls", D::Quinn_Faircloud},
        {"Otis Brandvold", "Otter", 21, 2, "Ice fishing", "Stonebridge Flats", D::Otis_Brandvold},
        {"Sadie Kettleman", "Kettle", 30, 17, "Gardening", "Redwater", D::Sadie_Kettleman},
        {"Jett Amundrud", "Jetstream", 51, 29, "Motocross", "Dry Fork", D::Jett_Amundrud},
        {"Lyle Pennaker", "Penny", 37, 16, "Rodeo clowning", "Hollis Springs", D::Lyle_Pennaker},
        {"Remy Castigan", "Rembrandt", 46, 25, "Oil painting", "Quarry Bend", D::Remy_Castigan},
        {"Callie Wexmoor", "Wex", 36, 9, "Snowboarding", "Maple Rook", D::Callie_Wexmoor},
        {"Ford Hallgrim", "Fender", 28, 13, "Camping", "Gravelton", D::Ford_Hallgrim},
        {"Tess Mulvane", "Tessie", 32, 4, "Knitting", "Farrow Plains", D::Tess_Mulvane},
        {"Ziggy Parnaby", "Zig Zag", 36, 18, "Guitar", "Tumbleweed Gap", D::Ziggy_Parnaby},
        {"Ace Tremblow", "Ace High", 48, 23, "Dirt bikes", "Eastvale Crossing", D::Ace_Tremblow},
        {"Nova Kestrell", "Nova", 45, 20, "Stargazing", "Larch Hollow", D::Nova_Kestrell},
        {"Drew Silverthorn", "Silver", 21, 3, "Metal detecting", "Driftwood", D::Drew_Silverthorn},
        {"Indy Bellwether", "Indy", 49, 28, "Go-kart racing", "Silt Valley", D::Indy_Bellwether},
        {"Milo Crankshaw", "Crank", 27, 14, "Restoring tractors", "Crooked Oak", D::Milo_Crankshaw},
        {"Skye Harrowgate", "Sky High", 38, 6, "Rock climbing", "Badger Run", D::Skye_Harrowgate},
        {"Hank Dellacroix", "Hammer", 48, 28, "Boxing", "Hayfield", D::Hank_Dellacroix},
        {"Lena Quarrington", "Lenny", 19, 7, "Photography", "Lantern Creek", D::Lena_Quarrington},
        {"Tripp Mossgrove", "Trippy", 21, 7, "Water skiing", "Ridgemont Flats", D::Tripp_Mossgrove},
        {"Bodie Kranzler", "Bodie Bag", 38, 24, "Hunting", "Cottonwood Bend", D::Bodie_Kranzler},
        {"Ivy Cordwainer", "Poison Ivy", 39, 21, "Pottery", "Otter Falls", D::Ivy_Cordwainer},
        {"Rocco Bellamonte", "Rocket", 48, 31, "Cooking chili", "Bellmouth", D::Rocco_Bellamonte},
        {"Scout Wilderby", "Scout", 21, 3, "Trail running", "Kestrel Point", D::Scout_Wilderby},
        {"Gunnar Eastvold", "Gunner", 34, 17, "Axe throwing", "Calder Springs", D::Gunnar_Eastvold},
        {"Bo Hatchell", "Bo Jangles", 21, 2, "Fiddle playing", "Hatchet Lake", D::Bo_Hatchell},
        {"Carly Tinsdale", "Carburettor", 36, 22, "Quilting", "Dunmore Flats", D::Carly_Tinsdale},
        {"Wade Farrowby", "Wader", 45, 20, "Canoeing", "Rustbelt", D::Wade_Farrowby},
        {"Pip Ravensholt", "Pip", 41, 23, "Video games", "Oakheart", D::Pip_Ravensholt},
        {"Levi Brackwater", "Brack", 39, 2, "Horseback riding", "Pelican Shoals", D::Levi_Brackwater},
        {"Maddox Elderkin", "Mad Dog", 46, 24, "Weightlifting", "Black Mesa Junction", D::Maddox_Elderkin},
        {"Harlan Tuttweiler", "Harley", 27, 11, "Harmonica", "Tinder Prairie", D::Harlan_Tuttweiler},
        {"Josie Marchbank", "Jo Jo", 24, 9, "Thrift shopping", "Wolf Hollow", D::Josie_Marchbank},
        {"Cody Winterhalt", "Frosty", 20, 3, "Sprint car history", "Amberfield", D::Cody_Winterhalt},
        {"Ruby Pettibone", "Ruby Red", 35, 6, "Karaoke", "Sorrel Creek", D::Ruby_Pettibone},
        {"Cale Ashgrove", "Ash", 32, 14, "Beekeeping", "Pike's Bend", D::Cale_Ashgrove},
        {"Lark Dunstable", "Skylark", 42, 29, "Kite flying", "Dustbowl", D::Lark_Dunstable},
        {"Tanner Oxenbridge", "Ox", 48, 7, "Tractor pulls", "Halcyon Ridge", D::Tanner_Oxenbridge},
        {"Marlo Vintner", "Marl", 27, 9, "Wine tasting", "Clayborne", D::Marlo_Vintner},
        {"Kane Blackrun", "Blackie", 42, 19, "Mountain biking", "Sagebrush", D::Kane_Blackrun},
        {"Earl Gravenstein", "Earl Grey", 34, 6, "Pinball", "Wheatridge", D::Earl_Gravenstein},
        {"Duke Harrowmere", "The Duke", 44, 29, "Blacksmithing", "Carver's Gap", D::Duke_Harrowmere},
        {"Roscoe Tillbrook", "Rosco", 52, 19, "Square dancing", "Holloway Flats", D::Roscoe_Tillbrook},
        {"Vern Haskelroth", "Vern the Turn", 43, 13, "Duck hunting", "Tamarack", D::Vern_Haskelroth},
        {"Judd Wrenfield", "Juddy", 41, 9, "Bass fishing", "Bison Ford", D::Judd_Wrenfield},
        {"Buck Oldenkamp", "Buckshot", 26, 3, "Rebuilding carburettors", "Gristmill", D::Buck_Oldenkamp},
        {"Clem Barnstable", "Clem", 28, 4, "Cattle ranching", "Old Quarry", D::Clem_Barnstable},
        {"Dusty Millbrae", "Dusty", 31, 9, "Dust collecting", "Switchback", D::Dusty_Millbrae},
        {"Amos Tarrington", "Famous Amos", 17, 5, "Card tricks", "Ember Hills", D::Amos_Tarrington},
        {"Wiley Brockhurst", "Wily", 28, 6, "Bluegrass", "Northgate Plains", D::Wiley_Brockhurst},
        {"Merle Stanwick", "Merle", 35, 2, "Storm chasing", "Sunder Creek", D::Merle_Stanwick},
        {"Ike Rustmoor", "Ike the Spike", 26, 8, "Demolition derby", "Elm Crossing", D::Ike_Rustmoor},
        {"Lonnie Falkenrath", "Lonesome", 51, 25, "Hot rods", "Gravel Springs", D::Lonnie_Falkenrath},
        {"Hoyt Bramhall", "Hoot", 37, 6, "Fly fishing", "Hickory Flats", D::Hoyt_Bramhall},
        {"Ned Sorrelby", "Neddy", 49, 5, "Whittling", "Long Furrow", D::Ned_Sorrelby},
    };
    // The caller gets a reference, not a copy; the vector is const and lives until static objects
    // are destroyed, so references to its entries stay valid as well.
    return profiles;
}
// clang-format on
