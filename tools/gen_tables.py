#!/usr/bin/env python3
"""Generates the table rows, pools, registry entries and column metadata from tables/*.tables.

A schema file holds blocks; each starts at column 0, its lines are indented:

  enum GUITweenType                      an int32 enumeration; members "Name value", commas between
    None 0, DOScale 1, DOLocalMove 2
  enum AssetType                         an enumeration defined in C++: "type" and "header" lines name it,
    type    CorvaFramework::AssetType    the members are checked against it at compile time
    header  framework/serialization/AssetType.h
    Unknown 0, Script 1

  record Site                            a record nested in rows: columns only
    SiteId  int32  xml=ID
  record ClientVersionData text=plain+whole keyed=none
                                         a record's options stand on its first line (as a table's below)

  table item_add_rate                    a table: header lines, then "columns" and one line per column
    folder    DB                         DB, GameSetting or FrameworkSetting (path type and registry)
    pathtype  UnKnown                    the pool declares no path type (default: its folder's)
    file      item_add_rate.xml          default <table>.xml
    item      root/content               the row elements' path (default root/content)
    encoding  GB2312                     default UTF-8
    pool      keyed Id                   keyed KEY | twokey KEY1 KEY2 | list
    hash      728940152                  must be the CRC-32 of the path, as a signed decimal
    slot      item_add_rateDataPool      the registry slot (default: the pool's name); "none": in no registry
    text      plain                      the text line joins bare values (no parentheses); "whole": a line of
                                         fewer items than columns (an empty one too) fails once the items it
                                         has are read; "strict": a number, bool or enum item that does not
                                         read as its column's type (an enum: a member's name or value) fails
                                         instead of giving 0 or keeping the old member; joined by "+"
    keyed     none                       the keyed byte form is not supported: both ways raise
    register  HEADER FUNCTION            FUNCTION(TypeOf<row>()) runs at start-up before any table is read
                                         (a serializer of the table's own)
    texts     empty                      a fresh row's texts are empty texts (std::string fields), not absent
    members   HEADER                     hand-written members of the row class, included inside it
    pool-members HEADER                  the same for the pool class
    columns
      Id      uint16
      Att{1..3}  uint16                  a run: Att1, Att2, Att3
      {1..2} Item{} uint16, Number{} uint8   an interleaved run: Item1, Number1, Item2, Number2

A column line is NAME TYPE [xml=NAME] [default=VALUE] [host=KEY,FALLBACK] [transient] [absent] [shared]. Types: uint8 int8 int16 uint16
int32 uint32 int64 uint64 float32 bool string, an enum's name, colour vector2 vector3 vector4 quaternion
curve sprite, an optional value (float32? bool? vector3? colour?), arrays (T[] of any of these but optional
values, or of a record's name), and pair[]: key and value texts (XML: one child element per pair with the
attributes "Key" and "Value"; binary and text: "Key,Value", read back cut at the first comma). An enum
column without default= fails its row when the XML attribute is missing. A transient column is a field that
no form stores (set at run time); default= is its initial value, and the column metadata leaves it out.
A string column's field is a ColumnText (tables/engine/ColumnText.h): a fresh row holds no text, which
every form writes as the empty text and scripts read as nil; every read gives a text. An absent string
column is one whose text a file may leave out altogether: a missing XML value leaves it without text
(not the empty text); it takes no default=, and the column metadata marks it.
host= gives a string default that is a web address whose host is a deployment setting: the default is
the setting KEY's value (FALLBACK when unset) followed by default=, the address's path and query.
A shared array column is one whose array rows hand on by reference: copying the field (or the row) shares
the array, so a change to an element through one holder is seen through the other; assigning elements or
reading a file gives the row a new array. Its forms are those of the plain array column.

Usage: gen_tables.py --out DIR [--list-outputs] SCHEMA...
"""
import argparse
import os
import re
import shlex
import sys
import zlib

SCALARS = {
    "uint8": ("uint8_t", 1), "int8": ("int8_t", 1), "int16": ("int16_t", 2), "uint16": ("uint16_t", 2),
    "int32": ("int32_t", 4), "uint32": ("uint32_t", 4), "int64": ("int64_t", 8), "uint64": ("uint64_t", 8),
    "float32": ("float", 4), "bool": ("bool", 1), "string": ("std::string", None),
}
# Values the hub converts, with their binary width (presence byte included) when fixed.
VALUES = {
    "colour": ("Platform::Engine::Color", 17), "vector2": ("Platform::Engine::Vector2", 9),
    "vector3": ("Platform::Engine::Vector3", 13), "vector4": ("Platform::Engine::Vector4", 17),
    "quaternion": ("Platform::Engine::Quaternion", 17), "curve": ("std::shared_ptr<CorvaFramework::Curve>", None),
    "sprite": ("CorvaFramework::SpriteData", None),
}
TEXT_OPTIONS = {"plain", "whole", "strict"}
OPTIONALS = {"float32?": "float", "bool?": "bool", "vector3?": "Platform::Engine::Vector3",
             "colour?": "Platform::Engine::Color"}
FOLDERS = {"DB": ("DB", "CorvaGame::DBDataPoolsInfo", "framework/config/DBDataPoolsInfo.h"),
           "GameSetting": ("GameSetting", "CorvaGame::GameSettingDataPoolsInfo",
                           "framework/config/GameSettingDataPoolsInfo.h"),
           "FrameworkSetting": ("FrameworkSetting", "CorvaFramework::FrameworkSettingDataPoolsInfo",
                                "framework/config/FrameworkSettingDataPoolsInfo.h")}
# The path types a pool may declare: its folder's, or none (a pool whose caller gives the whole path).
PATH_TYPES = ["UnKnown", *FOLDERS]
ENCODINGS = {"UTF-8": "UTF8", "GB2312": "GB2312"}
# An array column's field: a vector that may also be absent (a fresh row's, or one a text line left unset).
ARRAY = "CorvaFramework::Columns::ColumnArray"
# A text column's field: a string that may also be absent (a fresh row's, or one an XML row left out).
TEXT = "CorvaFramework::Columns::ColumnText"
# A shared array column's field: a handle to such an array, which copies of the field share.
SHARED_ARRAY = "CorvaFramework::Columns::SharedColumnArray"
SHARED_ARRAY_HEADER = '"tables/engine/SharedColumnArray.h"'
STRICT_TEXT_HEADER = "tables/engine/StrictText.h"


class SchemaError(Exception):
    pass


class Column:
    def __init__(self, name, kind, xml, default, transient=False, absent=False, host=None, shared=False):
        self.name, self.kind, self.xml, self.default, self.transient = name, kind, xml, default, transient
        self.absent, self.host, self.shared = absent, host, shared
        self.plain_text = False  # a string column of a block whose fresh texts are empty

    @property
    def text_field(self):
        """Whether the column's field is a text that may be absent."""
        return self.kind == "string" and not self.plain_text


class Block:
    def __init__(self, what, name, where):
        self.what, self.name, self.where = what, name, where
        self.header, self.fields, self.members = {}, [], []
        self.cpp = name  # an enum's C++ name

    @property
    def columns(self):
        """The stored columns, in order."""
        return [c for c in self.fields if not c.transient]

    def text_options(self):
        return set(self.header.get("text", "").split("+")) - {""}


def expand_runs(line, where):
    """One column line, its runs expanded, as a list of token lists."""
    group = re.match(r"\{(\d+)\.\.(\d+)\}\s+(.*)$", line)
    if group:
        first, last, rest = int(group[1]), int(group[2]), group[3]
        parts = [shlex.split(p) for p in rest.split(",")]
        return [[p[0].replace("{}", str(i))] + p[1:] for i in range(first, last + 1) for p in parts]
    tokens = shlex.split(line)
    run = re.match(r"(.*)\{(\d+)\.\.(\d+)\}(.*)$", tokens[0]) if tokens else None
    if run:
        return [[f"{run[1]}{i}{run[4]}"] + tokens[1:] for i in range(int(run[2]), int(run[3]) + 1)]
    if not tokens:
        raise SchemaError(f"{where}: empty column line")
    return [tokens]


def parse(path):
    blocks, block, in_columns = [], None, False
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            where = f"{path}:{number}"
            line = raw.split("#", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
            if not line.strip():
                continue
            if not line[0].isspace():
                what, _, rest = line.partition(" ")
                words = rest.split()
                if what not in ("table", "record", "enum") or not words:
                    raise SchemaError(f"{where}: expected 'table NAME', 'record NAME' or 'enum NAME'")
                block, in_columns = Block(what, words[0], where), what == "record"
                for option in words[1:]:
                    key, sep, value = option.partition("=")
                    if not sep or what != "record":
                        raise SchemaError(f"{where}: a record's options are KEY=VALUE on its first line")
                    block.header[key] = value
                blocks.append(block)
                continue
            if block is None:
                raise SchemaError(f"{where}: indented line outside a block")
            text = line.strip()
            if block.what == "enum" and text.split()[0] in ("type", "header"):
                key, _, value = text.partition(" ")
                block.header[key] = value.strip()
            elif block.what == "enum":
                for item in text.split(","):
                    parts = item.split()
                    if len(parts) != 2:
                        raise SchemaError(f"{where}: an enum member is 'Name value'")
                    block.members.append((parts[0], int(parts[1])))
            elif text == "columns":
                in_columns = True
            elif not in_columns:
                key, _, value = text.partition(" ")
                block.header[key] = value.strip()
            else:
                for tokens in expand_runs(text, where):
                    flags = [t for t in tokens[2:] if "=" not in t]
                    options = dict(t.split("=", 1) for t in tokens[2:] if "=" in t)
                    if len(tokens) < 2 or set(options) - {"xml", "default", "host"} or \
                            set(flags) - {"transient", "absent", "shared"}:
                        raise SchemaError(f"{where}: a column is 'NAME TYPE [xml=NAME] [default=VALUE] "
                                          "[host=KEY,FALLBACK] [transient] [absent] [shared]'")
                    host = None
                    if "host" in options:
                        key, comma, fallback = options["host"].partition(",")
                        if not key or not comma or not fallback:
                            raise SchemaError(f"{where}: host= is 'host=KEY,FALLBACK'")
                        host = (key, fallback)
                    block.fields.append(Column(tokens[0], tokens[1], options.get("xml", tokens[0]),
                                               options.get("default"), "transient" in flags, "absent" in flags,
                                               host, "shared" in flags))
    return blocks


def hash_name(path):
    crc = zlib.crc32(path.encode("utf-8"))
    return str(crc - (1 << 32) if crc >= 1 << 31 else crc)


class Model:
    """Every block of every schema, checked."""

    def __init__(self, files):
        self.files = [(f, parse(f)) for f in files]
        self.enums, self.records, self.tables, names = {}, {}, [], {}
        for _, blocks in self.files:
            for b in blocks:
                if b.name in names:
                    raise SchemaError(f"{b.where}: {b.name} is already declared at {names[b.name]}")
                names[b.name] = b.where
                {"enum": self.enums, "record": self.records}.get(b.what, {})[b.name] = b
                if b.what == "table":
                    self.tables.append(b)
        pools = {}
        for b in self.enums.values():
            if not b.members:
                raise SchemaError(f"{b.where}: enum {b.name} has no members")
            if set(b.header) - {"type", "header"} or ("type" in b.header) != ("header" in b.header):
                raise SchemaError(f"{b.where}: a C++ enum names its 'type' and its 'header'")
            b.cpp = b.header.get("type", b.name)
        for b in self.records.values():
            self.check_options(b, {"text", "keyed", "members", "texts"})
        for b in list(self.records.values()) + self.tables:
            for c in b.fields:
                c.plain_text = "texts" in b.header
            self.check_columns(b)
        for t in self.tables:
            self.check_table(t)
            if t.slot in pools and t.slot != "none":
                raise SchemaError(f"{t.where}: slot {t.slot} is already taken by {pools[t.slot]}")
            pools[t.slot] = t.name

    def check_options(self, b, allowed):
        unknown = set(b.header) - allowed
        if unknown:
            raise SchemaError(f"{b.where}: unknown option {sorted(unknown)[0]} of {b.name}")
        if b.text_options() - TEXT_OPTIONS:
            raise SchemaError(f"{b.where}: text takes plain, whole and strict, joined by +")
        if b.header.get("keyed", "none") != "none":
            raise SchemaError(f"{b.where}: keyed takes only 'none'")
        if "register" in b.header and len(b.header["register"].split()) != 2:
            raise SchemaError(f"{b.where}: register is 'HEADER FUNCTION'")
        if b.header.get("texts", "empty") != "empty":
            raise SchemaError(f"{b.where}: texts takes only 'empty'")

    def check_columns(self, b):
        if not b.columns:
            raise SchemaError(f"{b.where}: {b.name} has no columns")
        seen = set()
        for c in b.fields:
            if c.name in seen:
                raise SchemaError(f"{b.where}: column {c.name} of {b.name} is named twice")
            seen.add(c.name)
            self.cpp_type(c.kind, b.where)
            if c.kind.endswith("[]") and c.default is not None:
                raise SchemaError(f"{b.where}: array column {c.name} takes no default")
            if c.host and (c.kind != "string" or c.default is None or c.transient):
                raise SchemaError(f"{b.where}: host= of {c.name} needs a stored string column with default=")
            if c.absent and (c.kind != "string" or c.default is not None or c.transient or c.plain_text):
                raise SchemaError(f"{b.where}: absent column {c.name} is a stored string without default")
            if c.shared and (not c.kind.endswith("[]") or c.transient):
                raise SchemaError(f"{b.where}: shared column {c.name} is a stored array")
            if c.kind in self.enums and c.default is not None and \
                    c.default not in [m for m, _ in self.enums[c.kind].members]:
                raise SchemaError(f"{b.where}: default {c.default} of {c.name} is no member of {c.kind}")

    def check_table(self, t):
        h = t.header
        unknown = set(h) - {"folder", "pathtype", "file", "item", "encoding", "pool", "hash", "slot", "text",
                            "keyed", "register", "members", "pool-members", "texts"}
        if unknown:
            raise SchemaError(f"{t.where}: unknown header line {sorted(unknown)[0]}")
        self.check_options(t, set(h))
        if h.get("folder") not in FOLDERS:
            raise SchemaError(f"{t.where}: folder is one of {', '.join(FOLDERS)}")
        if h.get("pathtype", h.get("folder")) not in PATH_TYPES:
            raise SchemaError(f"{t.where}: pathtype is one of {', '.join(PATH_TYPES)}")
        if h.get("encoding", "UTF-8") not in ENCODINGS:
            raise SchemaError(f"{t.where}: encoding is one of {', '.join(ENCODINGS)}")
        t.path = f"../../Config/{h['folder']}/{h.get('file', t.name + '.xml')}"
        t.slot = h.get("slot", t.name + "DataPool")
        t.pool_class = t.name + "DataPool" if t.slot == "none" else t.slot
        if h.get("hash") != hash_name(t.path):
            raise SchemaError(f"{t.where}: hash of {t.path} is {hash_name(t.path)}, not {h.get('hash')}")
        pool = h.get("pool", "").split()
        arity = {"keyed": 1, "twokey": 2, "list": 0}
        if not pool or pool[0] not in arity or len(pool) != arity[pool[0]] + 1:
            raise SchemaError(f"{t.where}: pool is 'keyed KEY', 'twokey KEY1 KEY2' or 'list'")
        t.pool, t.keys = pool[0], []
        for key in pool[1:]:
            column = next((c for c in t.columns if c.name == key), None)
            if column is None or (column.kind not in SCALARS or column.kind in ("float32", "bool")):
                raise SchemaError(f"{t.where}: key {key} is no integer or string column")
            t.keys.append(column)

    def cpp_type(self, kind, where="?"):
        if kind in SCALARS:
            return SCALARS[kind][0]
        if kind in VALUES:
            return VALUES[kind][0]
        if kind in OPTIONALS:
            return f"std::optional<{OPTIONALS[kind]}>"
        if kind in self.enums:
            return self.enums[kind].cpp
        if kind.endswith("[]"):
            element = self.element_type(kind[:-2], where)
            return f"{ARRAY}<{element}>"
        raise SchemaError(f"{where}: unknown column type {kind}")

    def field_type(self, column):
        """The C++ type of a column's field in its row."""
        if column.shared:
            return f"{SHARED_ARRAY}<{self.element_type(column.kind[:-2])}>"
        if column.text_field:
            return TEXT
        return self.cpp_type(column.kind)

    def element_type(self, inner, where=""):
        """The C++ type of an array column's element."""
        if inner == "pair":
            return "CorvaFramework::Columns::TextPair"
        if inner in SCALARS or inner in VALUES or inner in self.enums:
            return self.cpp_type(inner)
        if inner in self.records:
            return f"std::shared_ptr<{inner}>"
        raise SchemaError(f"{where}: unknown column type {inner}[]")

    def least_width(self, kind):
        """The fewest bytes a column takes in the binary form."""
        if kind == "string":
            return 1
        if kind in SCALARS:
            return SCALARS[kind][1]
        if kind in self.enums:
            return 4
        return 4 if kind.endswith("[]") else 1  # a count, or a presence byte

    def width(self, kind):
        """Binary width of a column, or None when it varies."""
        if kind in SCALARS:
            return SCALARS[kind][1]
        if kind in VALUES:
            return VALUES[kind][1]
        return 4 if kind in self.enums else None

    def is_enum(self, kind):
        return kind in self.enums


# ---- C++ ---------------------------------------------------------------------------------------------

def cpp_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def default_value(model, c):
    """The C++ default of a column's XML read (None for arrays and enums)."""
    cpp = model.cpp_type(c.kind)
    d = c.default
    if c.kind.endswith("[]") or c.kind in model.enums:
        return None
    if d is None:
        return "Columns::NoText{}" if c.absent else f"{cpp}{{}}"
    if c.kind == "string" and c.host:
        return f"Columns::SettingHost({cpp_string(c.host[0])}, {cpp_string(c.host[1])}) + {cpp_string(d)}"
    if c.kind == "string":
        return f"std::string({cpp_string(d)})"
    if c.kind in ("bool", "bool?"):
        return f"{cpp}(true)" if d.lower() == "true" else f"{cpp}(false)"
    if c.kind in SCALARS or c.kind == "float32?":
        return f"{cpp}({d}{'f' if 'float' in c.kind and '.' in d else ''})"
    return f"{cpp}({OPTIONALS.get(c.kind, VALUES.get(c.kind, ('',))[0])}({d.strip('()')}))"


def row_declaration(model, b):
    fields = []
    for c in b.fields:
        cpp = model.field_type(c)
        init = " = 0" if c.kind in SCALARS and c.kind not in ("string", "bool") else \
            " = false" if c.kind == "bool" else f" = {cpp}(0)" if c.kind in model.enums else ""
        if c.transient and c.default is not None:
            init = f" = {default_value(model, c) if c.kind not in model.enums else cpp + '::' + c.default}"
            if c.text_field:
                init = f"{{{default_value(model, c)}}}"
        note = "  // stored in no form" if c.transient else \
            "  // a file may leave it out: no text" if c.absent else ""
        fields.append(f"    {cpp} {c.name}{init};{note}")
    members = b.header.get("members")
    hand = f'\n    // Hand-written members.\n#include "{members}"\n' if members else ""
    # Rows whose every member has an initialiser are made without zero-filling them first.
    initialised = not members and all(c.kind in SCALARS or c.kind in model.enums for c in b.fields)
    visits = "\n".join(f"        visit({cpp_string(c.name)}, {cpp_string(c.xml)}, {c.name});" for c in b.columns)
    return f"""class {b.name} : public CorvaFramework::IData
{{
public:
{chr(10).join(fields)}

    static constexpr int32_t ColumnCount = {len(b.columns)};
    // The fewest bytes a row takes in the binary form.
    static constexpr int32_t BinaryWidth = {sum(model.least_width(c.kind) for c in b.columns)};
    static constexpr bool EveryMemberInitialised = {"true" if initialised else "false"};

    // Calls visit(name, xmlName, field) for every column in column order.
    template <class Visit> void VisitColumns(Visit&& visit)
    {{
{visits}
    }}
    template <class Visit> void VisitColumns(Visit&& visit) const
    {{
{visits}
    }}

    std::string ToString() const override;
    void ToXml(pugi::xml_node xml) const override;
    void FromXml(pugi::xml_node xml) override;
    void ToBinary(CorvaFramework::BinaryWriter& bw) const override;
    void FromBinary(CorvaFramework::BinaryReader& br) override;
    void ToBinaryEx(CorvaFramework::BinaryExData& datas) const override;
    void FromBinaryEx(const CorvaFramework::BinaryExData& datas) override;
    int32_t FromString(std::string_view text) override;
{hand}}};
"""


def binary_reads(model, b):
    """The row's binary read. The position stays in a local across the columns (a register, where the
    reader's member would be stored and loaded back at every column) and goes back to the reader before
    any other read and at the end. A run of fixed-width columns takes its bytes after one bounds check;
    when they do not fit, the run is read column by column, which raises where a column does not fit."""
    lines, run, other = ["    const uint8_t* at = br.At();"], [], []

    def fixed(c):
        return model.width(c.kind) if c.kind in SCALARS or c.kind in model.enums else None

    def flush_run():
        if not run:
            return
        width = sum(fixed(c) for c in run)
        lines.append(f"    if (const uint8_t* fixedRun = br.FixedAt(at, {width})) [[likely]]")
        lines.append("    {")
        offset = 0
        for c in run:
            lines.append(f"        Columns::LoadBinary(fixedRun + {offset}, {c.name});")
            offset += fixed(c)
        lines.append(f"        at = fixedRun + {width};")
        lines.append("    }")
        lines.append("    else")
        lines.append("    {")
        lines.append("        br.MoveTo(at);")
        lines.extend(f"        Columns::ReadBinary(br, {c.name});" for c in run)
        lines.append("        at = br.At();")
        lines.append("    }")
        run.clear()

    def flush_other():
        if not other:
            return
        lines.append("    br.MoveTo(at);")
        lines.extend(f"    Columns::ReadBinary(br, {c.name});" for c in other)
        lines.append("    at = br.At();")
        other.clear()

    for c in b.columns:
        if fixed(c):
            flush_other()
            run.append(c)
        elif c.kind == "string":
            flush_run()
            flush_other()
            lines.append(f"    at = br.ReadStringAt(at, {c.name}{'.Set()' if c.text_field else ''});")
        else:
            flush_run()
            other.append(c)
    flush_run()
    flush_other()
    lines.append("    br.MoveTo(at);")
    return "\n".join(lines)


def row_definition(model, b):
    n = b.name
    def each(fmt):
        return "\n".join("    " + fmt(c) for c in b.columns)

    def read_xml(c):
        if c.kind.endswith("[]"):
            return f"Columns::ReadXml(xml, {cpp_string(c.xml)}, {c.name});"
        if c.kind in model.enums:
            cpp = model.cpp_type(c.kind)
            if c.default is None:
                return f"Columns::ReadXml(xml, {cpp_string(c.xml)}, {c.name}, static_cast<const {cpp}*>(nullptr));"
            return (f"{{ static constexpr {cpp} fallback = {cpp}::{c.default}; "
                    f"Columns::ReadXml(xml, {cpp_string(c.xml)}, {c.name}, &fallback); }}")
        return f"Columns::ReadXml(xml, {cpp_string(c.xml)}, {c.name}, {default_value(model, c)});"

    # Attribute columns (not "" nor "+Child", not arrays, which read children) with distinct names can
    # take the guessing read; a row with a repeated name searches every column.
    attributes = [c.xml for c in b.columns if c.xml and not c.xml.startswith("+") and not c.kind.endswith("[]")]
    if len(set(attributes)) == len(attributes):
        body = "\n".join("        " + read_xml(c) for c in b.columns)
        xml_reads = f"    Columns::ReadXmlRow(element, [this](Columns::XmlRow& xml) {{\n{body}\n    }});"
    else:
        xml_reads = "    Columns::XmlRow xml(element);\n" + each(read_xml)
    options = b.text_options()

    def read_text(i, c):
        if "strict" in options and (c.kind in model.enums or (c.kind in SCALARS and c.kind != "string")):
            return f"Columns::ReadStrictText(items[{i}], {c.name}, {cpp_string(n)}, {cpp_string(c.name)});"
        return f"Columns::ReadText(items[{i}], {c.name});"
    text_reads = "\n".join(f"    if (count > {i})\n        {read_text(i, c)}" for i, c in enumerate(b.columns))
    append = "AppendPlainText" if "plain" in options else "AppendText"
    joins = "\n    line += ',';\n".join(f"    Columns::{append}(line, {c.name});" for c in b.columns)
    whole = "whole" in options
    # A whole line reads by position: the items there are taken, then a missing one fails the read (an
    # empty text has none).
    short_line = (f"    if (count < static_cast<size_t>(ColumnCount))\n"
                  f"        Columns::ThrowShortLine({cpp_string(n)}, count, ColumnCount);\n") if whole else ""
    empty_text = "" if whole else "    if (text.empty())\n        return 0;\n"
    no_items = "" if whole else (
        "    if (count == 0)\n    {\n" +
        "\n".join("        Columns::ResetText(" + c.name + ");" for c in b.columns) +
        "\n        return 0;\n    }\n")
    if b.header.get("keyed") == "none":
        to_ex = from_ex = f"    Columns::ThrowNoKeyedForm({cpp_string(n)});"
        ex_names = ("CorvaFramework::BinaryExData&", "const CorvaFramework::BinaryExData&")
    else:
        to_ex = each(lambda c: f"Columns::WriteEx(datas, {cpp_string(c.name)}, {c.name});")
        from_ex = each(lambda c: f"Columns::ReadEx(datas, {cpp_string(c.name)}, {c.name});")
        ex_names = ("CorvaFramework::BinaryExData& datas", "const CorvaFramework::BinaryExData& datas")
    return f"""// ---- {n} ----

std::string {n}::ToString() const
{{
    std::string line;
{joins}
    return line;
}}

void {n}::ToXml(pugi::xml_node xml) const
{{
{each(lambda c: f"Columns::WriteXml(xml, {cpp_string(c.xml)}, {c.name});")}
}}

void {n}::FromXml(pugi::xml_node element)
{{
{xml_reads}
}}

void {n}::ToBinary(CorvaFramework::BinaryWriter& bw) const
{{
{each(lambda c: f"Columns::WriteBinary(bw, {c.name});")}
}}

void {n}::FromBinary(CorvaFramework::BinaryReader& br)
{{
{binary_reads(model, b)}
}}

void {n}::ToBinaryEx({ex_names[0]}) const
{{
{to_ex}
}}

void {n}::FromBinaryEx({ex_names[1]})
{{
{from_ex}
}}

int32_t {n}::FromString(std::string_view text)
{{
{empty_text}    // Items past the columns are never read, so the split stops at them.
    std::array<std::string_view, ColumnCount> items;
    std::string scratch;
    const size_t count = CorvaFramework::CommaList::SplitInto(text, items, scratch);
{no_items}{text_reads}
{short_line}    return ColumnCount;
}}
"""


def pool_declaration(model, t):
    h = t.header
    path_type = h.get("pathtype", FOLDERS[h["folder"]][0])
    if t.pool == "keyed":
        base = f"CorvaFramework::DictionaryDataPool<{model.cpp_type(t.keys[0].kind)}, {t.name}>"
    elif t.pool == "twokey":
        base = (f"CorvaFramework::DictionaryDataPoolEx<{model.cpp_type(t.keys[0].kind)}, "
                f"{model.cpp_type(t.keys[1].kind)}, {t.name}>")
    else:
        base = f"CorvaFramework::ListDataPool<{t.name}>"
    keys = ""
    if t.pool == "keyed":
        k = t.keys[0]
        keys = f"    {model.cpp_type(k.kind)} GetKey(const {t.name}& row) const override {{ return row.{k.name}; }}\n"
    elif t.pool == "twokey":
        for i, k in enumerate(t.keys, 1):
            keys += (f"    {model.cpp_type(k.kind)} GetKey{i}(const {t.name}& row) const override "
                     f"{{ return row.{k.name}; }}\n")
    encoding = ENCODINGS[h.get("encoding", "UTF-8")]
    members = h.get("pool-members")
    hand = f'\n    // Hand-written members.\n#include "{members}"\n' if members else ""
    return f"""class {t.pool_class} : public {base}
{{
public:
    static {t.pool_class}& Instance();

    std::string Path() const override {{ return {cpp_string(t.path)}; }}
    std::string HashName() const override {{ return {cpp_string(h['hash'])}; }}
    const CorvaFramework::TextEncoding& Encoding() const override {{ return CorvaFramework::TextEncoding::{encoding}(); }}
    std::string ItemName() const override {{ return {cpp_string(h.get('item', 'root/content'))}; }}
    CorvaFramework::PathType CfgPathType() const override {{ return CorvaFramework::PathType::{path_type}; }}
{"" if not keys else chr(10) + "protected:" + chr(10) + keys}{hand}}};
"""


def enum_declaration(b):
    members = ",\n".join(f"    {m} = {v}" for m, v in b.members)
    table = ", ".join(f"std::pair{{{cpp_string(m)}, {b.cpp}::{m}}}" for m, _ in b.members)
    if "type" in b.header:
        checks = "".join(f"static_assert(static_cast<int32_t>({b.cpp}::{m}) == {v});\n" for m, v in b.members)
        declaration = f"// {b.cpp} is defined in C++; its members as the schema lists them:\n{checks}"
    else:
        declaration = f"enum class {b.name} : int32_t\n{{\n{members},\n}};\n"
    return f"""{declaration}
template <> struct CorvaFramework::Columns::EnumMembers<{b.cpp}>
{{
    static constexpr const char* name = {cpp_string(b.name)};
    static constexpr std::array members = {{{table}}};
}};
"""


def ordered_records(model, blocks):
    """The file's records, each after the records its columns hold."""
    done, out = set(), []

    def visit(b):
        if b.name in done:
            return
        done.add(b.name)
        for c in b.columns:
            inner = c.kind[:-2] if c.kind.endswith("[]") else None
            if inner in model.records and any(x is model.records[inner] for x in blocks):
                visit(model.records[inner])
        out.append(b)
    for b in blocks:
        if b.what == "record":
            visit(b)
    return out


GENERATED = "// Generated by tools/gen_tables.py from {0}; edit the schema, not this file.\n"


def header_of(model, path, blocks):
    stem = os.path.splitext(os.path.basename(path))[0]
    kinds = {c.kind[:-2] if c.kind.endswith("[]") else c.kind for b in blocks for c in b.fields}
    used = kinds & (set(model.records) | set(model.enums))
    includes = sorted({f'"tables/{os.path.splitext(os.path.basename(f))[0]}.h"' for f, bs in model.files
                       if f != path and any(x.name in used for x in bs)})
    parts = [enum_declaration(b) for b in blocks if b.what == "enum"]
    parts += [row_declaration(model, b) for b in ordered_records(model, blocks)]
    parts += [row_declaration(model, t) + "\n" + pool_declaration(model, t) for t in blocks if t.what == "table"]
    includes += sorted({f'"{b.header["header"]}"' for b in blocks if b.what == "enum" and "header" in b.header})
    if any(c.shared for b in blocks for c in b.fields):
        includes.append(SHARED_ARRAY_HEADER)
    include_lines = "\n".join(f"#include {i}" for i in includes)
    return (f"#pragma once\n{GENERATED.format(os.path.basename(path))}\n"
            f'#include "tables/engine/TableIncludes.h"\n{include_lines}\n\n' + "\n".join(parts) +
            f"\nnamespace CorvaTables::Generated\n{{\n// Registers the rows of {stem} with the type registry (once "
            f"per process).\nvoid DefineRows_{stem}();\n// Registers the pools on their slots; answers the pools no "
            f"slot took.\nstd::vector<std::string> Register_{stem}();\n}}\n")


def source_of(model, path, blocks):
    stem = os.path.splitext(os.path.basename(path))[0]
    rows = ordered_records(model, blocks) + [t for t in blocks if t.what == "table"]
    defs = "\n".join(row_definition(model, b) for b in rows)
    instances = "\n".join(f"{t.pool_class}& {t.pool_class}::Instance()\n{{\n    static {t.pool_class} instance;\n"
                          f"    return instance;\n}}\n" for t in blocks if t.what == "table")
    registers = "\n".join(f'    CorvaFramework::DefineDataRow<{b.name}>({cpp_string(b.name)}).Register();' for b in rows)
    registers += "".join(f"\n    {b.header['register'].split()[1]}(Platform::Runtime::TypeOf<{b.name}>());"
                         for b in rows if "register" in b.header)
    slots = "\n".join(
        f"    if (!{FOLDERS[t.header['folder']][1]}::Register({cpp_string(t.slot)}, [] {{ return "
        f"static_cast<CorvaFramework::IDataPool*>(&{t.slot}::Instance()); }}, "
        f"&Platform::Runtime::TypeOf<{t.name}>()))\n        refused.emplace_back({cpp_string(t.slot)});"
        for t in blocks if t.what == "table" and t.slot != "none")
    registries = sorted({FOLDERS[t.header['folder']][2] for t in blocks if t.what == "table" and t.slot != "none"})
    registries += sorted({b.header["register"].split()[0] for b in rows if "register" in b.header})
    if any("strict" in b.text_options() for b in rows):
        registries.append(STRICT_TEXT_HEADER)
    return (f"{GENERATED.format(os.path.basename(path))}\n#include \"tables/{stem}.h\"\n\n"
            + "".join(f'#include "{r}"\n' for r in registries) +
            f"\nnamespace Columns = CorvaFramework::Columns;\n\n{defs}\n{instances}\n"
            f"void CorvaTables::Generated::DefineRows_{stem}()\n{{\n{registers}\n}}\n\n"
            f"std::vector<std::string> CorvaTables::Generated::Register_{stem}()\n{{\n"
            f"    std::vector<std::string> refused;\n{slots}\n    return refused;\n}}\n")


def metadata_of(model):
    stems = [os.path.splitext(os.path.basename(f))[0] for f, _ in model.files]
    columns, tables = [], []
    for f, blocks in model.files:
        for b in blocks:
            if b.what == "enum":
                continue
            first = len(columns)
            for c in b.columns:
                w = model.width(c.kind)
                columns.append(f"    {{{cpp_string(c.name)}, {cpp_string(c.xml)}, {cpp_string(c.kind)}, "
                               f"{-1 if w is None else w}, {'true' if c.absent else 'false'}}},")
            widths = [model.width(c.kind) for c in b.columns]
            total = -1 if None in widths else sum(widths)
            t = b if b.what == "table" else None
            tables.append(f"    {{{cpp_string(b.name)}, {cpp_string(t.slot if t and t.slot != 'none' else '')}, "
                          f"{cpp_string(t.header['folder'] if t else '')}, {cpp_string(t.path if t else '')}, "
                          f"{cpp_string(t.header['hash'] if t else '')}, {first}, {len(b.columns)}, {total}}},")
    includes = "".join(f'#include "tables/{s}.h"\n' for s in stems)
    defines = "".join(f"        Generated::DefineRows_{s}();\n" for s in stems)
    calls = "".join(f"    append(Generated::Register_{s}());\n" for s in stems)
    return f"""{GENERATED.format("tables/*.tables")}
#include "tables/engine/TableRegistry.h"

#include <mutex>

{includes}
namespace CorvaTables
{{

namespace
{{
const ColumnInfo kColumns[] = {{
{chr(10).join(columns)}
}};
const TableInfo kTables[] = {{
{chr(10).join(tables)}
}};
}} // namespace

std::span<const ColumnInfo> TableInfo::Columns() const
{{
    return std::span<const ColumnInfo>(kColumns).subspan(static_cast<size_t>(firstColumn),
                                                        static_cast<size_t>(columnCount));
}}

std::span<const TableInfo> GeneratedTables()
{{
    return kTables;
}}

std::vector<std::string> RegisterTables()
{{
    static std::once_flag once;
    std::call_once(once, [] {{
        CorvaFramework::DataSerializeUtil::Ready();
{defines}    }});
    // The type registry keeps the rows for the whole process, but a class-state reset empties the pool
    // registries, so the slots are registered on every call (a slot registered again keeps its pool).
    std::vector<std::string> refused;
    const auto append = [&refused](std::vector<std::string> names) {{
        refused.insert(refused.end(), names.begin(), names.end());
    }};
{calls}    return refused;
}}

}} // namespace CorvaTables
"""


def outputs(out, files):
    names = [os.path.splitext(os.path.basename(f))[0] for f in files]
    return [os.path.join(out, "tables", f"{n}.{e}") for n in names for e in ("h", "cpp")] + \
        [os.path.join(out, "tables", "TableMetadata.cpp")]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--list-outputs", action="store_true")
    ap.add_argument("schemas", nargs="+")
    args = ap.parse_args()
    try:
        model = Model(args.schemas)
    except (SchemaError, OSError, ValueError) as e:
        print(f"gen_tables: {e}", file=sys.stderr)
        return 1
    if args.list_outputs:
        print("\n".join(outputs(args.out, args.schemas)))
        return 0
    for f, blocks in model.files:
        stem = os.path.splitext(os.path.basename(f))[0]
        write(os.path.join(args.out, "tables", stem + ".h"), header_of(model, f, blocks))
        write(os.path.join(args.out, "tables", stem + ".cpp"), source_of(model, f, blocks))
    write(os.path.join(args.out, "tables", "TableMetadata.cpp"), metadata_of(model))
    return 0


if __name__ == "__main__":
    sys.exit(main())
