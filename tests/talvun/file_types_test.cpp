/*
 * Checks the suite's two file-type routines against an in-memory registry that is seeded from .reg
 * text under HKEY_CLASSES_ROOT. Removal should delete a class or extension registration only while
 * it still belongs to the suite. Conversion should move old grid registrations onto one converter
 * class. Each test seeds the registry with Load, runs Remove or Convert with the fixture's
 * registry and recording dialogs, then probes keys with Has and values with Text. Every test also
 * expects that no message box was shown.
 */
#include "talvun/file_types.h"

#include <gtest/gtest.h>

#include "platform/emulated/reg_file.h"
#include "tests/support/recording_dialogs.h"

namespace {

using platform::RegistryRoot;

class FileTypesTest : public ::testing::Test {
protected:
    // Prepends the header line and blank line that parse_reg_file text starts with. Assigning a
    // new MemoryRegistry replaces everything, so each Load starts from exactly the given body.
    void Load(const std::string& body) {
        registry = platform::MemoryRegistry(platform::parse_reg_file("Windows Registry Editor Version 5.00\n\n" + body));
    }
    bool Has(const std::string& key) const { return registry.key_exists(RegistryRoot::ClassesRoot, key); }
    std::string Text(const std::string& key, const std::string& name = "") const {
        const auto value = registry.get_value(RegistryRoot::ClassesRoot, key, name);
        return value && value->as_text() ? *value->as_text() : "<none>";
    }

    void Remove() { talvun::RemoveFileTypes(registry, dialogs); }
    // The folder is joined directly to the program name, so it must end in a backslash. For
    // example, "C:\\TALVEN\\" gives the icon "C:\\TALVEN\\GridConv.exe,0".
    void Convert(const std::string& program_folder) { talvun::ConvertGridFileTypes(registry, dialogs, program_folder); }

    platform::MemoryRegistry registry;
    test_support::RecordingDialogs dialogs;
};

// An extension goes only while its default value names the suite's class, and that class's MIME
// content type goes with it. A class goes only while its extension points at it and its
// description is the suite's. So denfile and invfile go, but mgnfile stays because .mgn points at
// MagicNotes.File. The .xyz case points at "XYZfile" while the class key is xyzfile, and both are
// expected to stay.
TEST_F(FileTypesTest, RemovalTakesOnlyRegistrationsThatAreStillTheSuites) {
    Load(R"([HKEY_CLASSES_ROOT\TALVEN_Grid_Converter\Shell\open\command]
@="\"C:\\TALVEN\\GridConv.exe\" %1"
[HKEY_CLASSES_ROOT\.g98]
@="TALVEN_Grid_Converter"
[HKEY_CLASSES_ROOT\MIME\Database\Content Type\application/x-talvengrid98]
"Extension"=".g98"
[HKEY_CLASSES_ROOT\.g03]
@="OtherGrid.Document"
[HKEY_CLASSES_ROOT\MIME\Database\Content Type\application/x-talvengrid03]
"Extension"=".g03"
[HKEY_CLASSES_ROOT\.den]
@="denfile"
[HKEY_CLASSES_ROOT\denfile]
@="TALVEN Grid Density"
[HKEY_CLASSES_ROOT\.inv]
@="invfile"
[HKEY_CLASSES_ROOT\invfile]
@="TALVEN Inventory"
[HKEY_CLASSES_ROOT\.mgn]
@="MagicNotes.File"
[HKEY_CLASSES_ROOT\mgnfile]
@="TALVEN Search Results"
[HKEY_CLASSES_ROOT\.cri]
@="crifile"
[HKEY_CLASSES_ROOT\crifile]
@="Crime Report"
[HKEY_CLASSES_ROOT\.xyz]
@="XYZfile"
[HKEY_CLASSES_ROOT\xyzfile]
@="TALVEN XYZ Data"
)");
    Remove();
    // kept is the expected result of Has after removal; true means the key must survive.
    struct Case { const char* key; bool kept; };
    const Case cases[] = {
        {"TALVEN_Grid_Converter", false},
        {".g98", false},
        {"MIME\\Database\\Content Type\\application/x-talvengrid98", false},
        {".g03", true},  // another program's grid type keeps its content type too
        {"MIME\\Database\\Content Type\\application/x-talvengrid03", true},
        {".den", false}, {"denfile", false}, {".inv", false}, {"invfile", false},
        {".mgn", true},  {"mgnfile", true},   // extension taken over
        {".cri", true},  {"crifile", true},   // class described by another program
        {".xyz", true},  {"xyzfile", true},   // class names compared exactly
    };
    // Streams the key name so a failure shows which case broke.
    for (const auto& c : cases) EXPECT_EQ(Has(c.key), c.kept) << c.key;
    EXPECT_TRUE(dialogs.boxes.empty());
}

// Conversion deletes the old lmzgrid content type and writes the converter class with its
// description, icon and open command. It then handles each old grid extension by who still owns
// it. Expected cases are grouped below by situation. One asymmetry matters: g60file is removed
// although .g60 belongs to another program, while cs8file under the same condition is kept.
TEST_F(FileTypesTest, ConversionRepointsOnlyExtensionsThatNameTheSuitesClasses) {
    Load(R"([HKEY_CLASSES_ROOT\MIME\Database\Content Type\application/x-lmzgrid]
"Extension"=".g98"
[HKEY_CLASSES_ROOT\.g98]
@="g98file"
[HKEY_CLASSES_ROOT\g98file]
@="TALVEN Grid Data"
[HKEY_CLASSES_ROOT\.g03]
@="OtherGrid.Document"
[HKEY_CLASSES_ROOT\g03file]
@="TALVEN Grid Data"
[HKEY_CLASSES_ROOT\.g15]
@="g15file"
[HKEY_CLASSES_ROOT\g15file]
@="Other Grid"
[HKEY_CLASSES_ROOT\g30file]
@="TALVEN Grid Data"
[HKEY_CLASSES_ROOT\.g06]
@="g06file"
[HKEY_CLASSES_ROOT\g06file]
@="TALVEN Grid Data"
[HKEY_CLASSES_ROOT\.g60]
@="Sixty.Document"
[HKEY_CLASSES_ROOT\g60file]
@="TALVEN Grid Data"
[HKEY_CLASSES_ROOT\.cs4]
@="cs4file"
[HKEY_CLASSES_ROOT\cs4file]
@="TALVEN Coastline"
[HKEY_CLASSES_ROOT\.cs8]
@="ChartSuite.cs8"
[HKEY_CLASSES_ROOT\cs8file]
@="TALVEN Coastline"
)");
    // The folder ends in a backslash, so the converter's paths come out as
    // "C:\\TALVEN\\GridConv.exe".
    Convert("C:\\TALVEN\\");
    EXPECT_FALSE(Has("MIME\\Database\\Content Type\\application/x-lmzgrid"));
    EXPECT_EQ(Text("TALVEN_Grid_Converter"), "TALVEN Grid Data");
    EXPECT_EQ(Text("TALVEN_Grid_Converter\\DefaultIcon"), "C:\\TALVEN\\GridConv.exe,0");
    EXPECT_EQ(Text("TALVEN_Grid_Converter\\Shell\\open\\command"), "\"C:\\TALVEN\\GridConv.exe\" %1");

    struct Case { const char* key; const char* name; const char* text; };
    const Case cases[] = {
        // the suite's old class: converted
        {"g98file", "", "<none>"},
        {".g98", "", "TALVEN_Grid_Converter"},
        {".g98", "Content Type", "application/x-talvengrid98"},
        {"MIME\\Database\\Content Type\\application/x-talvengrid98", "Extension", ".g98"},
        // extension taken over: the old class goes, the extension stays another program's
        {"g03file", "", "<none>"},
        {".g03", "", "OtherGrid.Document"},
        {".g03", "Content Type", "<none>"},
        {"MIME\\Database\\Content Type\\application/x-talvengrid03", "Extension", "<none>"},
        // class described by another program: nothing changes
        {"g15file", "", "Other Grid"},
        {".g15", "", "g15file"},
        // absent extension of a registered class: registered anew
        {".g30", "", "TALVEN_Grid_Converter"},
        {"MIME\\Database\\Content Type\\application/x-talvengrid30", "Extension", ".g30"},
        // dropped grid types: only what is still the suite's
        {".g06", "", "<none>"},
        {"g06file", "", "<none>"},
        {".g60", "", "Sixty.Document"},
        {"g60file", "", "<none>"},
        // old coastline types
        {".cs4", "", "<none>"},
        {"cs4file", "", "<none>"},
        {".cs8", "", "ChartSuite.cs8"},
        {"cs8file", "", "TALVEN Coastline"},
    };
    for (const auto& c : cases) EXPECT_EQ(Text(c.key, c.name), c.text) << c.key << " " << c.name;
    // Text only showed the default value was gone; Has confirms the .g06 key itself was deleted.
    EXPECT_FALSE(Has(".g06"));
    EXPECT_TRUE(dialogs.boxes.empty());
}

// With an empty registry, conversion still writes the converter class from the given folder but
// creates none of the grid extensions. This includes .g30, which the previous test registered only
// because a g30file class existed. A later removal then deletes the class again.
TEST_F(FileTypesTest, ConvertingWithoutOldGridsStillWritesTheClassWhichRemovalTakesAgain) {
    Load("");
    Convert("D:\\Apps\\");
    EXPECT_EQ(Text("TALVEN_Grid_Converter\\DefaultIcon"), "D:\\Apps\\GridConv.exe,0");
    for (const char* extension : {".g98", ".g03", ".g15", ".g30", ".g06", ".g60"}) EXPECT_FALSE(Has(extension));
    Remove();
    EXPECT_FALSE(Has("TALVEN_Grid_Converter"));
}

}  // namespace
