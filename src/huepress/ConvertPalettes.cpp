#include "huepress/ConvertPalettes.h"

#include <initializer_list>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "huepress/DirScan.h"
#include "huepress/HuepressOptions.h"
#include "huepress/InputFiles.h"
#include "huepress/SafeWrite.h"
#include "utils/common/Exceptions.h"
#include "utils/common/PathUtil.h"
#include "utils/common/StrUtil.h"
#include "utils/options/OptionsCont.h"
#include "utils/palette/Palette.h"
#include "utils/palette/PaletteIO.h"

namespace {

// Writes the message and a line end to standard error.
void error(const std::string& message) { std::cerr << message << std::endl; }

// A name as messages show it: every control byte escaped, the line feed too,
// which the terminal filter has to let through as the messages' own line
// break. Files are still read and written under their real names.
std::string shown(const std::string& name) { return StrUtil::visibleControls(name); }

// A reader's or writer's message, with the names it quotes ('…') among
// `names` shown escaped; a message about names without control bytes stays
// as it is.
std::string withNamesShown(std::string message, std::initializer_list<std::string> names)
{
    for (const std::string& name : names) {
        const std::string escaped = shown(name);
        if (escaped != name)
            message = StrUtil::replaceAll(message, "'" + name + "'", "'" + escaped + "'");
    }
    return message;
}

// The folder part of a path: the text before its last "/", "/" for a path
// directly under the root, "" for a bare name. "\" is an ordinary character
// of Linux file names, not a separator.
std::string folderOf(const std::string& path)
{
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string outputPath(const OptionsCont& oc, const std::string& input,
    const Palette<unsigned int>& palette, std::size_t fileCount, const std::string& extension)
{
    if (oc.hasValue("output")) {
        if (fileCount == 1)
            return oc.stringValue("output");
        return PathUtil::joinPath(folderOf(input), oc.stringValue("output") + "." + extension);
    }
    std::string name = palette.getHint(Palette<unsigned int>::HINT_FILE_EXT);
    const std::string::size_type dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return PathUtil::joinPath(folderOf(input), name + "." + extension);
}

// Remembers which output files this run has written and from which input, so
// that a second input that maps onto the same file (output given for several
// files in one folder, or d/x.gpl and d/x.map) cannot overwrite the first
// one's result. Files are told apart by what they lead to, not by their
// spelling.
class WrittenFiles {
public:
    // Every input of the run is a user's file: no conversion may overwrite
    // it, its own included, whether it was converted already or is still
    // waiting.
    // The inputs' identities are taken once (most of them by the existence
    // check before): nothing this run writes may replace an input, so they
    // hold for the whole run.
    WrittenFiles(const std::vector<std::string>& inputs, const std::vector<KnownIdentity>& known)
    {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const std::string& path = inputs[i];
            FileIdentity id;
            if (i < known.size() && known[i].known)
                id = known[i].identity;
            else if (!fileIdentity(path, id))
                continue;
            inputs_.emplace(id, path);
            inputIds_.emplace(path, id);
        }
    }

    // Throws when the output is an input of this run or already holds the
    // conversion of another input.
    void check(const std::string& input, const SafeWrite::Destination& destination)
    {
        replacing_ = false;
        if (!destination.exists)
            return;
        const std::string& output = destination.path;
        FileIdentity out;
        out.device = static_cast<unsigned long long>(destination.info.st_dev);
        out.inode = static_cast<unsigned long long>(destination.info.st_ino);
        // However the output's path reaches an input (its own spelling, a
        // link, a linked folder, "..", a hard link), the user's file stays.
        if (inputs_.find(out) != inputs_.end())
            throw DescribedException("Error on palette export",
                "The file\n'" + shown(output)
                    + "'\nis an input of this run;\nit is not overwritten with the conversion of\n'"
                    + shown(input) + "'.");
        // An output that exists may be one this run wrote: only now are the
        // identities of the files written so far needed.
        settle();
        const auto found = written_.find(out);
        if (found == written_.end())
            return;
        FileIdentity in;
        const bool inKnown = inputIdentity(input, in);
        if (inKnown && in == found->second.input) {
            // The same file listed again is converted again, into a new file
            // that replaces this one: its identity goes once that is written,
            // since the system may give it to a later new file.
            replacing_ = true;
            replaced_ = out;
            return;
        }
        throw DescribedException("Error on palette export",
            "The file\n'" + shown(output) + "'\nwas already written in this run from\n'"
                + shown(found->second.path) + "';\nit is not overwritten with the conversion of\n'"
                + shown(input) + "'.");
    }

    // Remembers a written output; its identity is taken when a later check
    // meets an existing file, so a run into new files never looks again.
    void add(const std::string& input, const std::string& output)
    {
        if (replacing_)
            written_.erase(replaced_);
        replacing_ = false;
        pending_.emplace_back(input, output);
    }

private:
    void settle()
    {
        for (const auto& [input, output] : pending_) {
            FileIdentity out;
            FileIdentity in;
            if (fileIdentity(output, out) && inputIdentity(input, in))
                written_[out] = Source {in, input};
        }
        pending_.clear();
    }

    struct Source {
        FileIdentity input;
        std::string path;
    };

    bool inputIdentity(const std::string& input, FileIdentity& id) const
    {
        const auto found = inputIds_.find(input);
        if (found != inputIds_.end()) {
            id = found->second;
            return true;
        }
        return fileIdentity(input, id);
    }

    std::vector<std::pair<std::string, std::string>> pending_; // input, output
    bool replacing_ = false; // the output checked last is a file this run wrote
    FileIdentity replaced_; // and this its identity
    std::map<FileIdentity, Source> written_;
    std::map<FileIdentity, std::string> inputs_;
    std::unordered_map<std::string, FileIdentity> inputIds_;
};

} // namespace

int convertPalettes()
{
    OptionsCont& oc = huepressOptions();

    const std::string fromName = oc.stringValue("fromformat");
    PaletteFormat fixedSource = PaletteIO::getFormatFromName(fromName);
    switch (fixedSource) {
    case PF_HTML:
        error("Error: 'HTML' can only be used for export.");
        return CONVERSION_BAD_VALUE;
    case PF_CSS:
        error("Error: 'CSS' can only be used for export.");
        return CONVERSION_BAD_VALUE;
    case PF_JAVASCRIPT:
        error("Error: 'JavaScript' can only be used for export.");
        return CONVERSION_BAD_VALUE;
    default:
        break;
    }
    if (fixedSource == PF_UNKNOWN && !fromName.empty()) {
        error("Error: Format '" + fromName + "' is not known.");
        return CONVERSION_BAD_VALUE;
    }

    const std::string toName = oc.stringValue("toformat");
    PaletteFormat target = PaletteIO::getFormatFromName(toName);
    if (target == PF_UNKNOWN && !toName.empty()) {
        error("Error: Format '" + toName + "' is not known.");
        return CONVERSION_BAD_VALUE;
    }
    if (target == PF_UNKNOWN && oc.hasValue("output"))
        target = PaletteIO::getFormatFromName(PathUtil::extension(oc.stringValue("output"), true));
    if (target == PF_UNKNOWN) {
        error("Error: Export format (option 'toformat') is not given or unknown.");
        return CONVERSION_MISSING;
    }

    const std::string jsType = oc.stringValue("js.type");
    if (jsType != "hex" && jsType != "triplet") {
        error("Error: '" + jsType + "' is not an allowed attribute for the 'js.type' option.");
        return CONVERSION_BAD_VALUE;
    }

    if (!oc.hasValue("input")) {
        error("Error: No files to process given.");
        return CONVERSION_MISSING;
    }

    const bool verbose = oc.boolValue("verbose");
    if (verbose)
        std::cout << "Scanning for files..." << std::endl;
    std::vector<std::string> files;
    std::size_t unreadableFolders = 0;
    std::vector<KnownIdentity> identities;
    if (!collectInputFiles(files, oc.stringValue("input"), oc.boolValue("recurse"),
            oc.boolValue("print-files"), oc.stringValue("print-files.prefix"),
            oc.stringValue("print-files.divider"), &unreadableFolders, &identities))
        return CONVERSION_NO_FILES;
    const std::size_t count = files.size();
    if (verbose)
        std::cout << " " << count << " files found." << std::endl;

    const std::string extension = PaletteIO::getExtension(target);
    const bool rename = oc.hasValue("name");
    const std::string newName = rename ? oc.stringValue("name") : std::string();
    const bool limit = oc.hasValue("max-colors");
    const unsigned int maxColors = limit ? static_cast<unsigned int>(oc.intValue("max-colors")) : 0;

    WrittenFiles written(files, identities);
    // A folder that could not be searched left files out: the run fails like
    // one with files that could not be converted.
    bool failures = unreadableFolders > 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& file = files[i];
        // A FIFO, socket or device (met in a tree, say) is no palette file,
        // whatever its name: it fails as a file that cannot be opened, and
        // the run goes on with the next.
        const bool special = i < identities.size() && identities[i].special;
        PaletteFormat source = fixedSource;
        if (source == PF_UNKNOWN)
            source = PaletteIO::getFormatFromName(PathUtil::extension(file, true));
        if (source == PF_UNKNOWN && !special) {
            error("Error: Import format (option 'fromformat') is not given or unknown");
            error(" at file '" + shown(file) + "'.");
            return CONVERSION_MISSING;
        }
        std::string output;
        try {
            // A known format's reader refuses it with its own caption.
            if (source == PF_UNKNOWN)
                throw DescribedException(
                    "Error on palette import", "Could not open file\n'" + file + "'.");
            Palette<unsigned int> palette = PaletteIO::importPalette(file, source);
            output = outputPath(oc, file, palette, count, extension);
            if (rename)
                palette.setHint(Palette<unsigned int>::HINT_NAME, newName);
            if (limit && maxColors < palette.colors.size())
                palette.colors.resize(maxColors);
            palette.completeFileInfo(output);
            const SafeWrite::Destination destination(output);
            written.check(file, destination);
            SafeWrite::writeFile(destination, [&](const std::string& path) {
                PaletteIO::exportPalette(palette, path, target, oc);
            });
            written.add(file, output);
            if (verbose)
                std::cout << "Converted '" << shown(file) << "' to '" << shown(output) << "'."
                          << std::endl;
        } catch (const DescribedException& e) {
            std::cerr << e.getCaption() << ":" << std::endl;
            std::cerr << withNamesShown(e.getMessage(), {file, output}) << std::endl;
            failures = true;
        }
    }

    if (oc.boolValue("print-summary")) {
        if (!(verbose && count > 1))
            std::cout << std::endl;
        std::cout << "Summary:" << std::endl;
        std::cout << " Processed " << count << " file(s)." << std::endl;
    }
    return failures ? CONVERSION_FILES_FAILED : CONVERSION_OK;
}
