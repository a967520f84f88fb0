#include "publish/DocumentPublishing.h"

#include "model/RecordKind.h"
#include "model/SlidewrightDoc.h"
#include "support/RecordingPrompt.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

// Both publishers see the document through this one adapter: a published
// script path marks it modified only when it changes, new stamps always do.
TEST(DocumentPublishing, MarksTheDocumentModifiedOnlyForAChange)
{
    TempDir dir;
    RecordingPrompt prompt;
    CSlidewrightDoc document(prompt);
    document.OnNewDocument();
    DocumentPublishing publishing(document);
    EXPECT_EQ(publishing.GetFileTitle(), "");
    document.SetPublishedScript("/pub/show.rp");
    ASSERT_TRUE(document.OnSaveDocument(dir.File("show.rps").string()));
    EXPECT_EQ(publishing.GetFileTitle(), "show.rps");

    publishing.SetPublishedScript("/pub/show.rp");
    EXPECT_FALSE(document.IsModified());
    publishing.SetPublishedScript("/pub/other.rp");
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(publishing.GetPublishedScript(), "/pub/other.rp");

    ASSERT_TRUE(document.OnSaveDocument(dir.File("show.rps").string()));
    publishing.SetModified();
    EXPECT_TRUE(document.IsModified());
}
