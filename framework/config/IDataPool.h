#pragma once
// The base of every table pool. A table pool declares its identity (source path, hashed binary name,
// text encoding, row element path, folder kind); the pool kinds (keyed, list, two-key) supply the body
// of each file form; this class supplies the XML form, the envelopes of the binary, expanded binary,
// compressed text and bundle forms, the data version and the collection of load errors.
//
// Loads answer a LoadResult (LoadResult.h): its kind, the rows read and the byte offset where a failure
// was found, and its text: none when the source is missing, the empty text on success, otherwise an
// error description for the caller to log. Every byte that comes from a file is hostile: bodies are read
// through bounded readers, and a file that cannot be deciphered is a load error. Writers build the whole
// file in memory, write it beside the target and rename it over, so a failure keeps the old file.
//
// A body is read into a fresh list of rows first (BodyRead) and put into the pool afterwards
// (CommitRows): a read that ends early leaves a pool that held rows as it was, so a bad download never
// empties a table; a pool that held none takes the rows read before the failure. Rows that could not be
// read are skipped and the others go in.
//
// No locks: a load may run on a reader thread, and users read the pool after its end notification.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "framework/config/LoadResult.h"
#include "framework/config/PathType.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"
#include "framework/text/TextEncoding.h"
#include "platform/runtime/Format.h"

namespace CorvaFramework
{

// The messages of the rows an XML load refused, one "<message>\n<Path>" entry each; none when every
// row loaded.
using RowErrors = std::optional<std::string>;
// The body of the expanded binary form; an entry is none when its row could not be serialised.
using ByteBlockList = std::vector<std::optional<std::vector<uint8_t>>>;
// The bytes of an asset bundle's text asset by name, or none when the bundle has no such asset.
using TextAssetLoader = std::function<std::optional<std::vector<uint8_t>>(const std::string& assetName)>;

class IData;
using DataRow = std::shared_ptr<IData>;

class IDataPool
{
public:
    // The pool kinds; nothing takes or returns it.
    enum class DataType : int32_t
    {
        UnKnow = 0,
        List = 1,
        Dictionary = 2,
        DictionaryEx = 3,
        Max = 4,
    };

    static constexpr std::string_view DATAPOOL_VERSION_KEY = "CLIENTCONFIGVER=";
    static constexpr int32_t DATAPOOL_VERSION = 1;
    static constexpr std::string_view VER_ERR = "Data Version Error!";

    // What one body read found: its rows in file order, not yet in the pool; the rows its counts
    // declared; the error that ended it early.
    struct BodyRead
    {
        std::vector<DataRow> rows;
        int64_t declared = 0;
        std::optional<std::string> error;
        // The error, else the rows that could not be read; none when every declared row was read.
        std::optional<std::string> Problem() const;
    };

    virtual ~IDataPool() = default;

    // ---- What a table declares ----------------------------------------------------------------
    // Source path relative to its folder kind's folder ("../../Config/DB/item_enhance.xml").
    virtual std::string Path() const = 0;
    // File name (without extension) of the binary form ("-861505057").
    virtual std::string HashName() const = 0;
    // Of the XML form and the text form's lines; UTF-8 unless the table says otherwise.
    virtual const TextEncoding& Encoding() const;
    // Element path of one row in the XML form.
    virtual std::string ItemName() const;
    virtual int32_t Count() const = 0;
    // The row type's full name recorded with every row when not empty; no table sets it.
    virtual std::string RealType() const;
    virtual PathType CfgPathType() const;

    // ---- Bodies, supplied by the pool kinds ---------------------------------------------------
    // `append`: keep the rows held and add the file's; otherwise drop them first. Each reader ends with
    // EndBody, also when it failed.
    virtual void ToBinary(BinaryWriter& writer) const = 0;
    virtual void FromBinary(BinaryReader& reader, bool append) = 0;
    virtual void ToBinaryEx(ByteBlockList& entries) const = 0;
    virtual void FromBinaryEx(const ByteBlockList& entries, bool append) = 0;
    virtual void ToStringData(std::vector<std::string>& lines) const = 0;
    // Reads from `index` and leaves it after the last line read.
    virtual void FromStringData(const std::vector<std::string>& lines, size_t& index, bool append) = 0;
    virtual void Clear() = 0;

    // The data version of the file form last read or written; above 0, row records carry lengths.
    int32_t DataVersion() const noexcept { return m_DataVersion; }
    // The pool's class name without namespace, as load messages name it.
    std::string ClassName() const;

    // ---- XML form -----------------------------------------------------------------------------
    // An empty path means Path().
    LoadResult FromFile(std::string_view path, bool append);
    // Only a well-formed document is read (one root element, no text beside it, no reference to NUL;
    // no document type or entity is used); the answer holds the message of every row refused.
    LoadResult FromXml(std::string_view xml, bool append);
    // The file's bytes in the table's encoding, as FromFile reads them.
    LoadResult FromXmlBytes(std::span<const uint8_t> bytes, bool append);
    // Failures (a path that cannot be written) reach the caller.
    void ToXml(std::string_view path) const;

    // ---- Binary form (".png") and bundle form -------------------------------------------------
    // An empty path means the default binary name.
    LoadResult FromBinaryFile(std::string_view path, bool append);
    // Deciphers the bytes; the path is not used.
    LoadResult FromBytes(std::span<const uint8_t> bytes, std::string_view path, bool append);
    // The bytes are already deciphered; the path is not used.
    LoadResult FromBytesDecrypt(std::span<const uint8_t> bytes, std::string_view path, bool append);
    LoadResult FromOriginalBytes(std::span<const uint8_t> bytes, std::string_view path, bool append);
    // The text asset "Assets/runtime/<path>.bytes" (lower case) of the bundle: the plain binary form.
    LoadResult FromBundle(const TextAssetLoader& bundle, std::string_view path, bool append);
    void ToBinaryFile(std::string_view path);
    void ToPersistentBinaryFile();
    void ToPersistentBinaryExtraFile();
    // Below the persistent data folder, shared or in the current area's "extra" folder; the folder is
    // created when missing.
    std::string GetToPersistentBinaryFilePath() const;
    std::string GetToPersistentBinaryExtraFilePath() const;
    bool DataVersionVerification() const;

    // ---- Expanded binary form -----------------------------------------------------------------
    void ToBinaryExFile(std::string_view path) const;
    LoadResult FromBinaryExFile(std::string_view path, bool append);
    LoadResult FromBytesEx(std::span<const uint8_t> bytes, std::string_view path, bool append);

    // ---- Compressed text form (".mcs") --------------------------------------------------------
    // An empty path means the default text name.
    void ToStringFile(std::string_view path);
    LoadResult FromStringFile(std::string_view path, bool append);
    LoadResult FromStringFileRealPath(std::string_view path, bool append);
    LoadResult FromStringFileByDatas(std::span<const uint8_t> bytes, bool append);

    static std::string FixedPathSeparatorsForPlatform(std::string_view path, bool lastSpe);

    // Class-wide: the current area id for the per-area copies (the boot-config table registers it at
    // start-up; 0 until then).
    static void SetAreaIdSource(std::function<int64_t()> source);

protected:
    virtual void ToXmlImpl(pugi::xml_node parent, std::string_view itemName) const = 0;
    // The collected error text, or none when every row loaded.
    virtual RowErrors FromXmlImpl(std::span<const pugi::xml_node> xmlItems, bool append) = 0;
    // Runs once after every whole-table load.
    virtual void OnLoadDone() {}
    // Runs instead of OnLoadDone when a load that was to replace the rows failed and the pool kept the
    // rows it held. Nothing in the base: that load is not done.
    virtual void OnLoadKept() {}
    // The pool kinds: puts the rows of a body read into the pool through Add and OnItemLoadDone,
    // dropping the held rows first unless `append`. With `xmlErrors`, refused keys are reported there as
    // the XML form reports them; otherwise they are dropped without a word. The rows are moved out (the
    // list keeps its length, its handles emptied), so filing a row copies no handle it need not.
    virtual void CommitRows(std::vector<DataRow>& rows, bool append, RowErrors* xmlErrors) = 0;
    // The end of every body read (FromBinary, FromBinaryEx, FromStringData, FromXmlImpl). Inside a file
    // load the file's envelope settles it; called on its own, it is settled at once.
    void EndBody(BodyRead read, bool append);
    // "<count> <unit> after the last row", none for 0: what follows the rows a body declared.
    static std::optional<std::string> AfterLastRow(size_t count, std::string_view unit);

    // Appends "<message>\n<Path>" to the builder, after a "\n" unless it is the first entry.
    template <class... A>
    void PushError(std::optional<std::string>& builder, std::string_view format, const A&... args) const
    {
        AppendError(builder, Platform::Runtime::Format(format, args...));
    }
    void AppendError(std::optional<std::string>& builder, std::string_view message) const;
    // The report of a body's XML row that cannot be read, into `errors`: the element and the cause,
    // after the pool's path when `withPath` (as the keyed pools name the file a key row came from).
    std::function<void(pugi::xml_node item, const std::exception& error)> XmlRowFailure(RowErrors& errors,
                                                                                      bool withPath) const;

    bool IsContainVersion() const;
    // Takes the data version from the version header of plain binary bytes (none: version 0).
    void IdentificationVersion(std::optional<std::span<const uint8_t>> plain);

private:
    // Commits the read unless it ended early (its error) in a load that replaces the rows of a pool
    // that holds some (a first load keeps the rows read before a failure; skipped rows are no error),
    // then runs OnLoadDone (OnLoadKept when it kept the rows held instead); answers a failure of the
    // commit.
    std::optional<std::string> Settle(BodyRead& read, bool append, RowErrors* xmlErrors);
    // Runs `body` (a body reader, answering what it found after the last row) as a file load and settles
    // its read: success when it was sound, else "Load <Path> error: ..." with the rows read of those
    // declared: a damaged row, or a damaged header when the body failed before its rows. `position`,
    // when given, tells the byte offset the read stopped at. `settled` receives the read, none when the
    // body did not end with EndBody.
    LoadResult LoadFileBody(bool append, const std::function<std::optional<std::string>()>& body,
                            RowErrors* xmlErrors, std::optional<BodyRead>* settled = nullptr,
                            const std::function<size_t()>& position = {});
    bool IsVersionExempt() const;
    std::string DefaultBinaryPath() const;
    std::string DefaultTextPath() const;
    std::string PersistentBinaryPath(std::string_view below) const;
    using BytesReader = LoadResult (IDataPool::*)(std::span<const uint8_t>, std::string_view, bool);
    // The file (the default binary name for an empty path) read by `read`; none without a file.
    LoadResult FromBinaryFileWith(std::string_view path, bool append, BytesReader read);
    LoadResult FromPlainBinary(std::optional<std::span<const uint8_t>> plain, bool append);
    LoadResult FromTextBytes(const std::vector<uint8_t>& text, std::string_view emptyError,
                             std::string_view splitError, bool append);
    LoadResult DecryptError() const;
    // The bytes as UTF-8 text: the bytes themselves when they are ASCII, or valid UTF-8 in a table that
    // reads UTF-8 (decoding gives them back unchanged), else their decoding, held in `decoded`.
    std::string_view DecodedText(std::span<const uint8_t> bytes, std::string& decoded) const;

    int32_t m_DataVersion = 0;
    // Set while a file load runs its body; the body's read waits in m_Staged for the envelope.
    bool m_FileLoad = false;
    std::optional<BodyRead> m_Staged;
};

} // namespace CorvaFramework
