/*
 * Turns script text into the bytes of a bout's records. Build splits each line into a record name
 * and its fields, Encode fills the matching generated record from them, and Put appends its ids
 * and body to one writer shared by the whole script, so the bytes follow the order of the lines.
 * Fields lives for one line and loses each entry as it is read; whatever is left after Encode is a
 * field the record does not know. Errors leave by exception, so a caller gets either the complete
 * script or nothing.
 */
#pragma once
// A bout's fight script written as text, one record per line, and encoded by the generated records
// themselves, as the server sends it:
//
//   start
//   do fighter=1 skill=10 normal=1 targets=101,102
//   critical target=101 type=1
//   hp target=101 num=30 type=2
//   die target=101 type=0
//   last target=101
//   end
//
// Fields a line leaves out keep the record's defaults; an unknown record or field, or a value that is no
// number, throws naming the line. '#' starts a comment.

#include <charconv>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/net/WireWriter.h"
#include "protocol/messages/FightDataMessages.h"

namespace FightScriptTesting
{

class FightScriptBuilder
{
public:
    static std::vector<uint8_t> Build(std::string_view text)
    {
        CorvaFramework::WireWriter writer;
        std::istringstream lines{std::string(text)};
        std::string line;
        int number = 0;
        while (std::getline(lines, line))
        {
            // Counted before blank and comment lines are skipped, so the number in an error is the
            // line's place in the text.
            ++number;
            // Without a '#', find gives npos and the whole line is kept. The cut comes before the
            // split, so a text value cannot contain a '#'.
            line = line.substr(0, line.find('#'));
            std::istringstream words(line);
            std::string name;
            if (!(words >> name))
            {
                continue;
            }
            Fields fields{number, {}};
            for (std::string word; words >> word;)
            {
                // The first '=' splits the word, so a value may contain further ones: text=a=b
                // gives "a=b". Words end at white space, so a value cannot contain a space.
                const size_t equals = word.find('=');
                if (equals == std::string::npos)
                {
                    throw std::runtime_error(fields.Where() + "expected FIELD=VALUE, got \"" + word + "\"");
                }
                // A field given twice on a line keeps the later value.
                fields.values[word.substr(0, equals)] = word.substr(equals + 1);
            }
            Encode(writer, name, fields);
            // Has to follow Encode, which removes the fields it reads; before it, every field
            // would count as unknown. The record has been written by then, but the exception
            // discards the writer with it.
            fields.CheckAllUsed();
        }
        return {writer.Bytes().begin(), writer.Bytes().end()};
    }

private:
    // The fields of one line that have not been read yet, with the line number for error messages.
    struct Fields
    {
        int line = 0;
        std::map<std::string, std::string> values;

        std::string Where() const { return "fight script line " + std::to_string(line) + ": "; }
        // A missing key leaves the field at the record's default. Removing a found one marks it as
        // used for CheckAllUsed, so a key can be read once per record.
        template <class T> void Take(const char* key, T& field)
        {
            const auto found = values.find(key);
            if (found == values.end())
            {
                return;
            }
            field = Number<T>(found->second);
            values.erase(found);
        }
        // Appends the comma-separated numbers: "101,102" adds two. An empty value adds none, but
        // an empty item between two commas is a bad number and throws.
        template <class T> void TakeList(const char* key, std::vector<T>& list)
        {
            const auto found = values.find(key);
            if (found == values.end())
            {
                return;
            }
            std::istringstream items(found->second);
            for (std::string item; std::getline(items, item, ',');)
            {
                list.push_back(Number<T>(item));
            }
            values.erase(found);
        }
        void TakeText(const char* key, std::string& field)
        {
            if (const auto found = values.find(key); found != values.end())
            {
                field = found->second;
                values.erase(found);
            }
        }
        // The whole text must be a decimal number: "12x", a leading '+' and an empty text are
        // refused, while a minus sign is accepted. Parsing goes through int64_t, so a GUID can be
        // at most 2^63 - 1. The value should fit T, as the cast does not check its range.
        template <class T> T Number(const std::string& text) const
        {
            int64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc{} || end != text.data() + text.size())
            {
                throw std::runtime_error(Where() + "bad number \"" + text + "\"");
            }
            return static_cast<T>(value);
        }
        void CheckAllUsed() const
        {
            // Names the first leftover in key order, not in the order written on the line.
            if (!values.empty())
            {
                throw std::runtime_error(Where() + "unknown field \"" + values.begin()->first + "\"");
            }
        }
    };

    // Module id, protocol id, then body, with no length in between, so a reader has to know each
    // record's layout to find the next one.
    template <class C> static void Put(CorvaFramework::WireWriter& writer, const C& command)
    {
        writer.Write<uint16_t>(C::moudleid);
        writer.Write<uint16_t>(C::protocolid);
        command.WriteBody(writer);
    }

    // Each branch reads its fields before Put, because Put writes the record at once and later
    // changes would not reach the bytes. To add a record, add a branch that takes every field the
    // script may name; one that is not taken is refused as unknown.
    static void Encode(CorvaFramework::WireWriter& writer, const std::string& name, Fields& f)
    {
        using namespace NetworkProtocol;
        if (name == "start")
        {
            // No fields are read here, so any field on a "start" line is reported as unknown.
            Put(writer, *CMD_ACT_START::Create());
        }
        else if (name == "end")
        {
            Put(writer, *CMD_ACT_END::Create());
        }
        else if (name == "bout_end")
        {
            Put(writer, *CMD_BOUT_END::Create());
        }
        else if (name == "do")
        {
            auto c = CMD_ACT_DO::Create();
            f.Take("fighter", c->fighterId);
            f.Take("skill", c->skillId);
            f.Take("magic", c->magicId);
            f.Take("projection", c->projection);
            f.Take("act", c->actIndex);
            f.Take("normal", c->normal);
            f.Take("counter", c->counter);
            f.TakeList("targets", c->targetIds);
            // The count is derived from the list and has no key of its own: targets=101,102 gives
            // 2, and a line without targets gives 0.
            c->size = static_cast<uint16_t>(c->targetIds.size());
            Put(writer, *c);
        }
        else if (name == "hp")
        {
            auto c = CMD_HP_CHANGE::Create();
            f.Take("target", c->targetId);
            f.Take("num", c->num);
            f.Take("type", c->type);
            f.Take("magic", c->magicId);
            Put(writer, *c);
        }
        else if (name == "mp")
        {
            auto c = CMD_MP_CHANGE::Create();
            f.Take("target", c->targetId);
            f.Take("num", c->num);
            f.Take("type", c->type);
            Put(writer, *c);
        }
        else if (name == "critical")
        {
            auto c = CMD_CRITICAL::Create();
            f.Take("target", c->targetId);
            f.Take("type", c->ctype);
            Put(writer, *c);
        }
        else if (name == "die")
        {
            auto c = CMD_DIE::Create();
            f.Take("target", c->targetId);
            f.Take("type", c->dieType);
            Put(writer, *c);
        }
        else if (name == "last")
        {
            auto c = CMD_LAST_TARGET::Create();
            f.Take("target", c->targetId);
            Put(writer, *c);
        }
        else if (name == "buff")
        {
            auto c = CMD_BUFF::Create();
            f.Take("target", c->targetId);
            f.Take("skill", c->skillId);
            f.Take("buff", c->buffId);
            f.Take("add", c->add);
            Put(writer, *c);
        }
        else if (name == "defend")
        {
            auto c = CMD_DEFEND::Create();
            f.Take("target", c->targetId);
            Put(writer, *c);
        }
        else if (name == "miss")
        {
            auto c = CMD_MISS::Create();
            f.Take("target", c->targetId);
            Put(writer, *c);
        }
        else if (name == "protect")
        {
            auto c = CMD_PROTECT::Create();
            f.Take("target", c->targetId);
            f.Take("fighter", c->fighterId);
            Put(writer, *c);
        }
        else if (name == "escape")
        {
            auto c = CMD_ESCAPE::Create();
            f.Take("result", c->result);
            f.TakeList("targets", c->targetIds);
            c->size = static_cast<uint16_t>(c->targetIds.size());
            Put(writer, *c);
        }
        else if (name == "catch")
        {
            auto c = CMD_CATCH::Create();
            f.Take("fighter", c->fighterId);
            f.Take("target", c->targetId);
            f.Take("result", c->result);
            Put(writer, *c);
        }
        else if (name == "relive")
        {
            auto c = CMD_RELIVE::Create();
            f.Take("magic", c->magicId);
            f.TakeList("targets", c->targetIds);
            f.TakeList("nums", c->nums);
            c->size = static_cast<uint16_t>(c->targetIds.size());
            // The nums must be as many as the targets, as one size covers both lists. Missing ones
            // become 0 and extra ones are dropped: targets=1,2 with nums=50 gives 50 and 0.
            c->nums.resize(c->size);
            Put(writer, *c);
        }
        else if (name == "del")
        {
            auto c = CMD_DEL_WARRIOR::Create();
            f.Take("target", c->targetId);
            f.Take("type", c->del_type);
            Put(writer, *c);
        }
        else if (name == "pop")
        {
            auto c = CMD_POP_MESSAGE::Create();
            f.Take("type", c->msgType);
            f.Take("fighter", c->fighterId);
            // Taken as text, so digits stay as written and no number check applies.
            f.TakeText("text", c->msg);
            Put(writer, *c);
        }
        else if (name == "summon")
        {
            auto c = CMD_ADD_FIGHTER::Create();
            f.Take("sponsor", c->sponsor_id);
            f.Take("replace", c->replace_id);
            f.Take("action", c->is_do_action);
            // The nested records are created first because the fields below are written through
            // fighter_info.
            c->fighter_info = FIGHTER_INFO::Create();
            c->fighter_info->dye = DYE_INFO::Create();
            f.Take("guid", c->fighter_info->guid);
            f.Take("id", c->fighter_info->fighter_id);
            f.Take("pos", c->fighter_info->pos);
            f.Take("type", c->fighter_info->type);
            f.Take("hp", c->fighter_info->hp);
            f.Take("hp_max", c->fighter_info->hp_max);
            f.TakeText("name", c->fighter_info->name);
            Put(writer, *c);
        }
        else
        {
            // Reached before anything of this line is written; the name must match exactly,
            // including case.
            throw std::runtime_error(f.Where() + "unknown record \"" + name + "\"");
        }
    }
};

} // namespace FightScriptTesting
