// What one copy command knows of its receiver folders: each folder is listed
// once, a failed listing is asked again, a transfer keeps the names true, and
// a listing that stopped at an unreadable entry answers only for the names it
// reached, as a test of each name by itself would.
#include "CopyListing.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using Link::TCopyListing;
using Link::TFolderFiles;
using Link::TPresence;

namespace {

// A folder holding a.tap and b.tap, counting how often it is listed.
struct TFolder {
    int Listed = 0;
    int Answer = 1;
    std::string Unreadable;
    int operator()(TFolderFiles& Files)
    {
        ++Listed;
        if (Answer == 1) {
            Files.Names = {"a.tap", "b.tap"};
            Files.Unreadable = Unreadable;
        }
        return Answer;
    }
};

}  // namespace

TEST(CopyListing, EachFolderIsListedOnceAndKeptTrue)
{
    TCopyListing Listing;
    Listing.Begin();
    TFolder Folder;
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "a.tap", std::ref(Folder)), TPresence::Found);
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "A.tap", std::ref(Folder)), TPresence::Absent);
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "c.tap", std::ref(Folder)), TPresence::Absent);
    EXPECT_EQ(Folder.Listed, 1);

    Listing.Transferred("\\ProgramFiles\\", "c.tap", true);
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "c.tap", std::ref(Folder)), TPresence::Found);
    EXPECT_EQ(Folder.Listed, 1);
    // After a failed transfer the folder is asked afresh.
    Listing.Transferred("\\ProgramFiles\\", "d.tap", false);
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "c.tap", std::ref(Folder)), TPresence::Absent);
    EXPECT_EQ(Folder.Listed, 2);

    // Another folder has a listing of its own; a new command starts afresh.
    TFolder Other;
    EXPECT_EQ(Listing.Presence("\\DataFiles\\", "a.tap", std::ref(Other)), TPresence::Found);
    Listing.End();
    Listing.Begin();
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "a.tap", std::ref(Folder)), TPresence::Found);
    EXPECT_EQ(Folder.Listed, 3);
    EXPECT_EQ(Other.Listed, 1);
}

TEST(CopyListing, AFolderThatIsNotThereOrDoesNotAnswerIsAskedAgain)
{
    const struct {
        int Answer;
        TPresence Presence;
    } Cases[] = {{0, TPresence::Absent}, {-1, TPresence::Unknown}};
    for (const auto& C : Cases) {
        TCopyListing Listing;
        Listing.Begin();
        TFolder Folder;
        Folder.Answer = C.Answer;
        EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "a.tap", std::ref(Folder)), C.Presence);
        EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "b.tap", std::ref(Folder)), C.Presence);
        EXPECT_EQ(Folder.Listed, 2) << C.Answer;
    }
}

TEST(CopyListing, AnUnreadableEntryFailsTheNamesBeyondIt)
{
    TCopyListing Listing;
    Listing.Begin();
    TFolder Folder;
    Folder.Unreadable = "Invalid argument to date encode";
    EXPECT_EQ(Listing.Presence("\\ProgramFiles\\", "b.tap", std::ref(Folder)), TPresence::Found);
    EXPECT_THROW(Listing.Presence("\\ProgramFiles\\", "z.tap", std::ref(Folder)), std::runtime_error);
    EXPECT_EQ(Folder.Listed, 1);
}
