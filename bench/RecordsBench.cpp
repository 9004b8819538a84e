// Server answers into records: inflating the downloaded world configuration, reading its
// JSON, reading plus converting it into WorldConfigResponse, and converting it straight
// from its text; reading plus converting a large creature answer; and the peak memory of
// both ways of converting the configuration; the start-up's download path (inflate and
// conversion of a fresh "world" answer) with its peak memory.

#include "core/preload/WorldConfigDownload.h"
#include "devserver/WorldArchive.h"
#include "net/api/BaseResponse.h"
#include "net/api/ProfileCreaturesCreatureSkillTreeResponse.h"
#include "net/api/RecordJsonStream.h"
#include "net/api/WorldConfigResponse.h"
#include "platform/codec/RawInflate.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <boost/json/value.hpp>

#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace json = boost::json;

// Pads the number to five digits, so Id("item", 7) gives "item_00007" and ids with one prefix keep
// the same length up to 99999. snprintf cuts off a result longer than 47 characters instead of
// overrunning the buffer.
std::string Id(const char* prefix, int n) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s_%05d", prefix, n);
    return buffer;
}

json::array Descriptions(std::mt19937& rng, const std::string& key) {
    // The parameters mix an integer, a string and a fraction, so a reader has to handle all three
    // kinds. The fraction is a multiple of 0.25 from 0 to 1.75, which a double holds exactly.
    json::array params{static_cast<int>(rng() % 500), key + "_param", 0.25 * static_cast<int>(rng() % 8)};
    return json::array{json::object{{"key", json::array{key}}, {"params", json::array{params}}}};
}

// Makes count stacks of 1 to 999 pieces, with ids drawn from 0 to itemCount - 1; the same id may
// come up twice. itemCount is a divisor and must be above 0.
json::array Stacks(std::mt19937& rng, int count, int itemCount) {
    json::array stacks;
    for (int i = 0; i < count; ++i)
        stacks.push_back(json::object{{"count", 1 + static_cast<int>(rng() % 999)},
                                      {"id", Id("item", static_cast<int>(rng() % itemCount))}});
    return stacks;
}

json::object Point(std::mt19937& rng) {
    // Gives steps of 0.01 from -100 to 99.99: a draw of 12345 becomes 123.45 and then about 23.45.
    // The braces below evaluate left to right, so x, y and z take their draws in a fixed order.
    auto coordinate = [&] { return static_cast<double>(rng() % 20000) / 100.0 - 100.0; };
    return json::object{{"x", coordinate()}, {"y", coordinate()}, {"z", coordinate()}};
}

// Gives each owner three skills with ids derived from its own, such as "creature_00012_skill_2".
// The first is the simple one and the last the passive one, so both flags occur with both values.
// The draws come from the caller's generator, so adding one here shifts all data generated
// afterwards.
json::array Skills(std::mt19937& rng, const std::string& owner) {
    json::array skills;
    const char* types[] = {"fire", "water", "earth", "air", "physical"};
    for (int s = 0; s < 3; ++s) {
        const std::string id = owner + "_skill_" + std::to_string(s);
        skills.push_back(json::object{{"description", Descriptions(rng, id + "_desc")},
                                      {"id", id},
                                      {"is_passive", s == 2},
                                      {"mana_cost", static_cast<int>(rng() % 6)},
                                      {"name", id + "_name"},
                                      {"simple_mode", s == 0},
                                      {"skill_index", s},
                                      {"type", types[rng() % 5]},
                                      {"use_on_this_turn", true}});
    }
    return skills;
}

// A world configuration of a live game's size.
std::string MakeWorldConfig() {
    // A fixed seed gives the same text on each run, which keeps timings comparable. The standard
    // fixes the output of mt19937 but not that of its distributions, so the values are taken with
    // a plain remainder.
    std::mt19937 rng(20240317);
    // These counts also bound the random references: stacks draw from the items and mission slots
    // from the creatures, so the ids they use exist. The keys are per locale, which makes 10,000
    // texts for the two locales.
    constexpr int items = 5000, creatures = 2000, recipes = 2000, missions = 500, keys = 5000;
    // The item loop draws an index with % 7 and the chest loop uses indices 0 to 5, so both have
    // to follow if this list changes length.
    const char* rarities[] = {"common", "uncommon", "magic", "rare", "epic", "unique", "legendary"};
    json::object config;
    config["code"] = 0;
    config["version"] = "2024.03.17-2";

    json::array consumable;
    const char* stats[] = {"agility",          "air_resistance",      "auto_damage",
                           "dark_resistance",  "earth_resistance",    "fire_resistance",
                           "health",           "intelligence",        "lifesteal",
                           "light_resistance", "lighting_resistance", "magical_damage",
                           "physical_damage",  "physical_resistance", "regeneration",
                           "strength",         "water_resistance"};
    for (int i = 0; i < items; ++i) {
        const std::string id = Id("item", i);
        // Every third item, from item 0 on, has an empty drop_desc, so empty and filled strings
        // both occur. The map ids drawn here run from 1 to 9, the same range as the missions
        // below.
        json::object item{
            {"id", id},
            {"name", id + "_name"},
            {"description", id + "_description"},
            {"drop_desc", i % 3 == 0 ? std::string() : id + "_drop"},
            {"rarity", rarities[rng() % 7]},
            {"types", json::array{"item", i % 2 ? "wear" : "upgrade_item"}},
            {"from_missions", json::array{json::object{{"map_id", 1 + static_cast<int>(rng() % 9)},
                                                       {"mission_id", static_cast<int>(rng() % 60)}},
                                          json::object{{"map_id", 1 + static_cast<int>(rng() % 9)},
                                                       {"mission_id", static_cast<int>(rng() % 60)}}}},
            {"reward", json::object{{"count", 1}, {"id", id}}}};
        // Adds 17 integers to the 8 members above, so an item has 25 members and the 5,000 items
        // hold 85,000 stats. This makes short numeric members a large part of the text.
        for (const char* stat : stats) item[stat] = static_cast<int>(rng() % 120);
        // Moved, because a copy would duplicate the whole tree of the item.
        consumable.push_back(std::move(item));
    }
    config["consumable_items"] = std::move(consumable);

    json::array templates;
    for (int i = 0; i < creatures; ++i) {
        const std::string id = Id("creature", i);
        // Each template nests three skills with their descriptions, so 2,000 creatures bring 6,000
        // skill objects, the more deeply nested part of the configuration.
        templates.push_back(json::object{{"activeSkills", Skills(rng, id)},
                                         {"description", id + "_description"},
                                         {"health", 300 + static_cast<int>(rng() % 900)},
                                         {"id", id},
                                         {"name", id + "_name"},
                                         {"physical_attack", static_cast<int>(rng() % 90)},
                                         {"physical_resistance", static_cast<int>(rng() % 30)},
                                         {"soul_item", id + "_soul"},
                                         {"spell_attack", static_cast<int>(rng() % 90)}});
    }
    config["creatures_template"] = std::move(templates);

    json::array recipeList;
    // Each recipe turns three stacks into one. Numbers divisible by 4 are scrolls, so 500 of the
    // 2,000 are.
    for (int i = 0; i < recipes; ++i)
        recipeList.push_back(json::object{{"id", Id("recipe", i)},
                                          {"reward", Stacks(rng, 1, items)},
                                          {"spend", Stacks(rng, 3, items)},
                                          {"type", json::array{i % 4 ? "item" : "scroll"}}});
    config["recipes"] = std::move(recipeList);

    json::array missionList;
    for (int i = 0; i < missions; ++i) {
        // Builds the three slots of one side. An opponent's slots all name a creature and the
        // third is the boss. On the player's side only the first names one, the other two have an
        // empty id, and the third is locked. The empty slots skip the draw for the creature id, so
        // the two sides use up different amounts of random numbers.
        auto slots = [&](bool mine) {
            json::array team;
            for (int s = 0; s < 3; ++s)
                team.push_back(json::object{
                    {"creature_id", mine && s ? std::string() : Id("creature", rng() % creatures)},
                    {"evolution_level", static_cast<int>(rng() % 5)},
                    {"grade_level", static_cast<int>(rng() % 7)},
                    {"is_boss", !mine && s == 2},
                    {"locked", mine && s == 2},
                    {"my", mine},
                    {"upgrade_points", static_cast<int>(rng() % 40)}});
            return team;
        };
        // The four points are drawn for every mission, even one that leaves the path out, so that
        // choice does not shift the random values that follow.
        json::array path;
        for (int p = 0; p < 4; ++p) path.push_back(Point(rng));
        const std::string id = Id("mission", i);
        // Missions are spread over maps of 60 markers: number 125 gets map 3 and marker 5, and the
        // last, 499, gets map 9 and marker 19.
        json::object mission{{"description", id + "_description"},
                             {"icon", Id("icon", i % 40)},
                             {"is_repeatable", i % 5 == 0},
                             {"map_id", 1 + i / 60},
                             {"marker_id", i % 60},
                             {"name", id + "_name"},
                             {"opponents", slots(false)},
                             {"parent_position", Point(rng)},
                             {"position", Point(rng)},
                             {"reward", Stacks(rng, 2, items)},
                             {"team", slots(true)}};
        // Missions 0, 10, 20 and so on have no path member at all, so the readers also meet a
        // missing member and not just an empty one.
        if (i % 10) mission["path"] = std::move(path);
        missionList.push_back(std::move(mission));
    }
    config["missions"] = std::move(missionList);

    json::array shop, chests, bonuses, scrolls;
    // One loop fills three lists of 100 entries, using the index for most values. Entry 20, for
    // example, costs 200 crystals in the shop and gives a bonus of level 0 on building_00002.
    for (int i = 0; i < 100; ++i) {
        shop.push_back(json::object{{"category", i % 2 ? "chests" : "items"},
                                    {"count_reward", 1 + i % 5},
                                    {"id", i},
                                    {"item_id", Id("item", i)},
                                    {"spend", json::object{{"count", 10 * i}, {"id", "crystal"}}}});
        // The value is a number written as a string, "0" to "16", while level beside it is a JSON
        // number.
        bonuses.push_back(json::object{{"building_id", Id("building", i % 9)},
                                       {"description", Descriptions(rng, Id("bonus", i))},
                                       {"id", Id("bonus", i)},
                                       {"level", i % 10},
                                       {"show_value", true},
                                       {"type", "sum"},
                                       {"value", std::to_string(i % 17)}});
        scrolls.push_back(json::object{{"id", Id("scroll", i)}, {"mana", i % 7}});
    }
    // Each chest has six lines whose count and rarity follow the line's index, from one common
    // piece to six unique ones. The seventh rarity, legendary, does not occur in chests.
    for (int i = 0; i < 20; ++i) {
        json::array lines;
        for (int l = 0; l < 6; ++l)
            lines.push_back(json::object{{"count", l + 1},
                                         {"id", Id("item", static_cast<int>(rng() % items))},
                                         {"rarity", rarities[l]},
                                         {"text", Id("chest_line", l)}});
        chests.push_back(json::object{{"chest_description", std::move(lines)},
                                      {"id", Id("chest", i)},
                                      {"key_open_id", Id("key", i)},
                                      {"name", Id("chest", i) + "_name"},
                                      {"type", i % 2 ? "premium" : "common"}});
    }
    config["shop"] = std::move(shop);
    config["chests"] = std::move(chests);
    config["building_bonuses"] = std::move(bonuses);
    config["scrolls"] = std::move(scrolls);
    config["hints"] =
        json::object{{"lose", json::array{"hint_lose_1", "hint_lose_2"}}, {"win", json::array{"hint_win_1"}}};

    json::array translation;
    // Both locales use the same keys with different texts, for example "text_key_00042" with "en:
    // the text of key_00042 for the player". The keys are member names and not values, so a reader
    // has to take 5,000 names it cannot know beforehand.
    for (const char* locale : {"en", "ru"}) {
        json::object values;
        for (int k = 0; k < keys; ++k)
            values[Id("text_key", k)] =
                std::string(locale) + ": the text of " + Id("key", k) + " for the player";
        translation.push_back(
            json::object{{"key", locale}, {"label", locale}, {"language_values", std::move(values)}});
    }
    config["translation"] = std::move(translation);
    // Only the text leaves this function; the value tree is freed on return and does not count as
    // live heap in the later memory measurements.
    return json::serialize(config);
}

// The answer of "profile.creatures.creature_skill_tree" for a player with many creatures.
std::string MakeCreatureAnswer() {
    // A generator of its own keeps this answer the same whatever changes in the world
    // configuration.
    std::mt19937 rng(7);
    json::array creatures;
    for (int i = 0; i < 300; ++i) {
        const std::string id = Id("creature", i);
        json::array nodes, resistance, slots;
        // The 30 nodes form three branches of ten: node 17 lies in branch 1 at x 2 and y 7. Two
        // descriptions per node make 18,000 of them over 300 creatures, so the answer consists
        // largely of small nested objects.
        for (int n = 0; n < 30; ++n)
            nodes.push_back(json::object{
                {"active", n % 3 == 0},
                {"branch_position", json::object{{"branch", n / 10}, {"x", n % 3}, {"y", n % 10}}},
                {"demand", json::array{json::object{{"branch", n / 10}, {"x", 0}, {"y", n % 10}}}},
                {"description", Id("talent", n) + "_description"},
                {"details_current", Descriptions(rng, Id("talent", n) + "_cur")},
                {"details_next", Descriptions(rng, Id("talent", n) + "_next")},
                {"icon", Id("talent", n)},
                {"id", Id("talent", n)},
                {"level", n % 4},
                {"level_max", 5},
                {"name", Id("talent", n) + "_name"},
                {"upgradeable", n % 2 == 0}});
        for (const char* type : {"physical", "air", "water", "earth", "lighting", "fire", "light", "dark"})
            resistance.push_back(
                json::object{{"base", 10}, {"current", static_cast<int>(rng() % 40)}, {"type", type}});
        // Slots 1, 3 and 5 hold the required item and the others an empty string.
        for (int s = 0; s < 6; ++s)
            slots.push_back(json::object{{"equip", s % 2 ? Id("item", s) : std::string()},
                                         {"required_item", Id("item", s)},
                                         {"slot", s}});
        // The grades are arrays within an array and differ in length, which tests nesting without
        // member names. Levels run from 1 to 60 and start over with every 60th creature.
        creatures.push_back(json::object{
            {"activeSkills", Skills(rng, id)},
            {"agility", 31},
            {"auto_attack", 45},
            {"base_criticalChance", 5},
            {"base_criticalDamageMultiplier", 1.5},
            {"base_health", 820},
            {"cost_reset",
             json::object{{"one", json::object{{"count", 20}, {"id", "crystal"}}}, {"percent_return", 80}}},
            {"current_grade_slots", std::move(slots)},
            {"description_auto_attack", Descriptions(rng, "auto_attack")},
            {"evolution",
             json::object{{"level", 2}, {"spend", json::object{{"count", 30}, {"id", id + "_soul"}}}}},
            {"grades", json::array{json::array{"item_1", "item_2"}, json::array{"item_3"}}},
            {"id", id},
            {"intelligence", 60},
            {"level", 1 + i % 60},
            {"life_steal", 0},
            {"name", id + "_name"},
            {"node_data", std::move(nodes)},
            {"physical_attack", 38},
            {"regeneration", 4},
            {"resistance", std::move(resistance)},
            {"spell_attack", 97},
            {"strength", 22},
            {"talent", json::object{{"learn_description", Descriptions(rng, "learn")},
                                    {"point_max", 14},
                                    {"point_used", 9},
                                    {"spend", json::object{{"count", 500}, {"id", "gold"}}}}},
            {"talents_branch", json::array{"branch_a", "branch_b", "branch_c"}},
            {"type", "water"}});
    }
    // The answer is an array around a single object, and BaseResponse::Parse is given the whole
    // array.
    return json::serialize(
        json::array{json::object{{"code", 0}, {"creatures_town_info", std::move(creatures)}}});
}

// The text is built on the first call and kept until the program ends, so that call bears the time
// and heap of building it, and later calls return the same string. The throughput benchmarks make
// the call before their timed loop for this reason.
const std::string& WorldConfigText() {
    static const std::string text = MakeWorldConfig();
    return text;
}

// Cached in the same way, so the two creature benchmarks read the identical string.
const std::string& CreatureText() {
    static const std::string text = MakeCreatureAnswer();
    return text;
}

// The text is compressed before the loop, so only inflating is timed. The bytes processed are
// those of the inflated text, which makes the rate comparable with the parsing benchmarks.
void BM_WorldConfigInflate(benchmark::State& state) {
    const std::string& text = WorldConfigText();
    const std::string compressed = devserver::WorldArchive::RawDeflate(text);
    // The result is a temporary that dies within the iteration, so freeing the output is part of
    // the time. The known size of the text is passed along with the compressed data.
    for (auto _ : state) benchmark::DoNotOptimize(platform::RawInflate::Inflate(compressed, text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["deflated_MB"] = static_cast<double>(compressed.size()) / 1e6;
}

// Serves as the baseline for the benchmark below: the difference between the two is roughly the
// cost of converting the value into the record. Destroying the parsed value is timed as well.
void BM_WorldConfigParse(benchmark::State& state) {
    const std::string& text = WorldConfigText();
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The parsed value lives until the end of the full expression, so it stays valid during the
// conversion, and each iteration also pays for freeing both the value and the record.
void BM_WorldConfigParseAndConvert(benchmark::State& state) {
    const std::string& text = WorldConfigText();
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordJson::FromJson<WorldConfigResponse>(json::parse(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Straight from the text into the record, with no JSON value in between.
void BM_WorldConfigConvertFromText(benchmark::State& state) {
    const std::string& text = WorldConfigText();
    for (auto _ : state) benchmark::DoNotOptimize(RecordJson::FromJsonText<WorldConfigResponse>(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Does for many small nested objects what the world benchmark does for long lists, and again
// leaves out the conversion that the next benchmark adds.
void BM_CreatureAnswerParse(benchmark::State& state) {
    const std::string& text = CreatureText();
    for (auto _ : state) benchmark::DoNotOptimize(json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["json_MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_CreatureAnswerParseAndConvert(benchmark::State& state) {
    const std::string& text = CreatureText();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            BaseResponse::Parse<ProfileCreaturesCreatureSkillTreeResponse>(json::parse(text)));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Resident memory in bytes from /proc/self/status ("VmRSS" or the peak "VmHWM").
double StatusBytes(const char* field) {
    // Opened anew on each call, because the kernel produces the figures when the file is read and
    // an earlier stream would hold old ones.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The field has to start the line. For "VmRSS:   1234 kB" the part after the colon goes to
        // stod, which skips the blanks and stops at the unit, and 1234 times 1024 gives 1,263,616
        // bytes.
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(line.find(':') + 1)) * 1024.0;
    }
    // Reached when no line starts with the field, and also when the file cannot be opened, as the
    // loop then reads nothing.
    return 0;
}

// Filled from two sides: MeasurePeak sets peak, and the measured callback sets value and record. A
// path without a JSON value leaves value at 0. All three are in bytes.
struct PeakMemory {
    double peak = 0;    // growth of the resident set at its highest
    double value = 0;   // heap held by the JSON value
    double record = 0;  // heap held by the record
};

// glibc counts blocks taken from its arenas in uordblks and large blocks mapped on their own in
// hblkhd, so leaving out either would lose part of a big text or array. Only the difference
// between two calls says something about one step.
double HeapInUse() {
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// Runs one conversion with the peak of the resident set reset before it, so the peak is
// what the conversion itself needed on top of the text it reads.
template <class Convert>
PeakMemory MeasurePeak(Convert convert) {
    // Returns free heap pages to the system first. Otherwise the conversion could reuse pages that
    // are already resident, and its growth would look too small.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the current size
    // Read after the reset, so the peak and this base start from the same size. The temporary
    // stream above has been closed by then, which is what sends its buffered write to the kernel.
    const double before = StatusBytes("VmRSS:");
    PeakMemory result;
    convert(result);
    // The callback's locals are gone by now, but the high-water mark keeps the largest size
    // reached while they lived.
    result.peak = StatusBytes("VmHWM:") - before;
    return result;
}

// Divides by the size of the JSON text for every path, including the one that starts from an
// archive, so the ratios can be compared directly. A peak of 60 MB for a text of 20 MB is reported
// as 3.
void ReportPeak(benchmark::State& state, const PeakMemory& memory) {
    const double textBytes = static_cast<double>(WorldConfigText().size());
    state.counters["json_MB"] = textBytes / 1e6;
    state.counters["peak_MB"] = memory.peak / 1e6;
    state.counters["peak_x_json"] = memory.peak / textBytes;
    state.counters["value_x_json"] = memory.value / textBytes;
    state.counters["record_x_json"] = memory.record / textBytes;
}

// The peak while the text is read into a JSON value and then converted, with the value and
// the record both alive at the end.
void BM_WorldConfigPeakMemoryThroughValue(benchmark::State& state) {
    PeakMemory memory;
    for (auto _ : state) {
        memory = MeasurePeak([](PeakMemory& m) {
            const double start = HeapInUse();
            // Has to stay alive until the last heap reading; were it freed earlier, its memory
            // would be subtracted from the record's share. With readings of 30, 90 and 110 MB, the
            // value takes 60 and the record 20.
            const json::value parsed = json::parse(WorldConfigText());
            const double parsedHeap = HeapInUse();
            const auto config = RecordJson::FromJson<WorldConfigResponse>(parsed);
            benchmark::DoNotOptimize(config);
            m.value = parsedHeap - start;
            m.record = HeapInUse() - parsedHeap;
        });
    }
    ReportPeak(state, memory);
}

// The peak while the text is converted straight into the record.
void BM_WorldConfigPeakMemoryFromText(benchmark::State& state) {
    PeakMemory memory;
    for (auto _ : state) {
        // Leaves m.value at 0, so value_x_json is reported as 0 for this path.
        memory = MeasurePeak([](PeakMemory& m) {
            const double start = HeapInUse();
            const auto config = RecordJson::FromJsonText<WorldConfigResponse>(WorldConfigText());
            benchmark::DoNotOptimize(config);
            m.record = HeapInUse() - start;
        });
    }
    ReportPeak(state, memory);
}

// The start-up's whole download path: the 0xBD-marked archive inflated and converted
// straight from the text, as the client does with a fresh "world" answer.
void BM_WorldConfigDownloadToRecord(benchmark::State& state) {
    const std::string archive = devserver::WorldArchive::Compress(WorldConfigText());
    for (auto _ : state) benchmark::DoNotOptimize(WorldConfigDownload::DecompressWorldConfig(archive));
    // Counts the inflated text and not the smaller archive, so the rate can be set beside those of
    // inflating and converting alone.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * WorldConfigText().size()));
}

void BM_WorldConfigPeakMemoryDownloadToRecord(benchmark::State& state) {
    // Made before the measurement, so the archive belongs to the base and the peak shows what
    // DecompressWorldConfig adds to it.
    const std::string archive = devserver::WorldArchive::Compress(WorldConfigText());
    PeakMemory memory;
    for (auto _ : state) {
        memory = MeasurePeak([&](PeakMemory& m) {
            const double start = HeapInUse();
            const auto config = WorldConfigDownload::DecompressWorldConfig(archive);
            benchmark::DoNotOptimize(config);
            // Read while config is still alive, since its heap is what is being counted; buffers
            // already freed by the call no longer appear here, only in the peak.
            m.record = HeapInUse() - start;
        });
    }
    ReportPeak(state, memory);
}

BENCHMARK(BM_WorldConfigInflate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldConfigDownloadToRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldConfigParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldConfigParseAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldConfigConvertFromText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatureAnswerParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreatureAnswerParseAndConvert)->Unit(benchmark::kMillisecond);
// One iteration is enough for the three memory benchmarks, whose results are the counters. Their
// time also includes trimming the heap and reading the process status, so it is not comparable
// with the timings above.
BENCHMARK(BM_WorldConfigPeakMemoryThroughValue)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorldConfigPeakMemoryFromText)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WorldConfigPeakMemoryDownloadToRecord)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
