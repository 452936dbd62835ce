// The drive list of the file browser and the folders it can show, on this machine's own
// mounts and in a temporary folder.
#include "kavo/platform/Volumes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

using kavo::platform::CanListFolder;
using kavo::platform::MountedVolumes;

namespace {

// Runs on whatever this machine has mounted, so it checks the rules of the list and not particular
// names.
TEST(MountedVolumes, RootFirstThenEachVolumeOnceByPath) {
    const QStringList volumes = MountedVolumes();
    ASSERT_FALSE(volumes.isEmpty());
    EXPECT_EQ(volumes.first().toStdString(), QDir::rootPath().toStdString());
    for (qsizetype i = 0; i < volumes.size(); ++i) {
        const std::string volume = volumes.at(i).toStdString();
        // A clean path comes back unchanged, which rules out a trailing slash, doubled slashes and
        // "..".
        EXPECT_EQ(volume, QDir::cleanPath(volumes.at(i)).toStdString());
        EXPECT_TRUE(QDir::isAbsolutePath(volumes.at(i))) << volume;
        // The root at index 0 stands outside the sorting, so comparing starts with the pair 1 and
        // 2: in "/", "/boot", "/home" only "/boot" < "/home" is checked. The strict order also
        // rules out duplicates.
        if (i > 1) {
            EXPECT_LT(volumes.at(i - 1).compare(volumes.at(i), kavo::platform::kPathCase), 0)
                << volumes.at(i - 1).toStdString() << " before " << volume;
        }
    }
}

// What the test puts at the path before asking whether it can be listed.
enum class Entry { Folder, File, Missing, FolderWithoutPermissions };

struct ListCase {
    const char* name;
    Entry entry;  // what the path names
    bool listable;
};

class Listing : public ::testing::TestWithParam<ListCase> {};

TEST_P(Listing, OnlyAReachableFolderCanBeShown) {
    const ListCase& row = GetParam();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath("entry");
    switch (row.entry) {
        case Entry::Folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        case Entry::File: {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        }
        case Entry::Missing:
            break;
        case Entry::FolderWithoutPermissions:
            // Root is not held back by permission bits, so the expected false could not come
            // about.
            if (geteuid() == 0) {
                GTEST_SKIP() << "root enters every folder, whatever its permissions";
            }
            ASSERT_TRUE(QDir().mkdir(path));
            // Read without execute permission: the names could be read, but the folder cannot be
            // entered, and that must count as not listable.
            ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner));
            break;
    }
    EXPECT_EQ(CanListFolder(path), row.listable);
    // Gives the permissions back so that the temporary folder can be removed. For the missing path
    // the call simply fails, and its result is not used.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Entries, Listing,
                         ::testing::Values(ListCase{"Folder", Entry::Folder, true},
                                           ListCase{"RegularFile", Entry::File, false},
                                           ListCase{"MissingPath", Entry::Missing, false},
                                           ListCase{"FolderReadableButNotEnterable",
                                                    Entry::FolderWithoutPermissions, false}),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
