// The data-advise holder a data object keeps its sinks in, and the media handed over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/datatransfer.h"
#include "support/globaldataobject.h"
#include "support/recordingadvisesink.h"

namespace {

// A data object whose one rendering is the text "data".
struct TextData : GlobalDataObject {
  TextData() : GlobalDataObject(CF_TEXT, {'d', 'a', 't', 'a'}) {}
};

// An lindex of -1 asks for the whole content, and the text is wanted in a global memory block.
constexpr FORMATETC kText{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

ComPtr<IDataAdviseHolder> NewHolder() {
  ComPtr<IDataAdviseHolder> holder;
  EXPECT_EQ(CreateDataAdviseHolder(holder.Put()), S_OK);
  return holder;
}

// Turns a recorded notice into a string, so that a notice without a global block can be compared
// in the same list as one that carried the text.
std::string Text(const RecordingAdviseSink::DataChange& change) {
  return change.tymed == TYMED_HGLOBAL ? std::string(change.bytes.begin(), change.bytes.end()) : "(no data)";
}

TEST(DataAdviseHolderTest, EachSinkIsToldAsItAskedAndLetGoWhenItsAdviseEnds) {
  ComPtr<IDataAdviseHolder> holder = NewHolder();
  TextData data;
  RecordingAdviseSink plain, noData, primed, once, stopOnly;
  FORMATETC text = kText;
  // TextData renders text only. The advise for this format is accepted all the same, and its sink
  // is then told without data.
  FORMATETC bitmap{CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI};
  DWORD cookies[6] = {};
  ASSERT_EQ(holder->Advise(&data, &text, 0, &plain, &cookies[0]), S_OK);
  ASSERT_EQ(holder->Advise(&data, &text, ADVF_NODATA, &noData, &cookies[1]), S_OK);
  ASSERT_EQ(holder->Advise(&data, &text, ADVF_PRIMEFIRST, &primed, &cookies[2]), S_OK);
  ASSERT_EQ(holder->Advise(&data, &text, ADVF_ONLYONCE, &once, &cookies[3]), S_OK);
  // With these two flags together the ordinary notice comes without data and only the one at the
  // stop carries it.
  ASSERT_EQ(holder->Advise(&data, &text, ADVF_NODATA | ADVF_DATAONSTOP, &stopOnly, &cookies[4]), S_OK);
  RecordingAdviseSink unrenderable;
  ASSERT_EQ(holder->Advise(&data, &bitmap, 0, &unrenderable, &cookies[5]), S_OK);
  // Cookies count up from 1 in the order of the advises.
  EXPECT_EQ(std::vector<DWORD>(cookies, cookies + 6), (std::vector<DWORD>{1, 2, 3, 4, 5, 6}));
  // Only the primed sink is told from within Advise, which is why it ends with three texts below
  // where the plain one has two.
  ASSERT_EQ(primed.dataChanges.size(), 1u) << "told at once";
  EXPECT_TRUE(plain.dataChanges.empty());

  // Taken after the advises, so the comparison below covers the blocks rendered for the two
  // notices alone.
  const std::size_t blocks = GlobalLiveBlockCount();
  ASSERT_EQ(holder->SendOnDataChange(&data, 0, 0), S_OK);
  // The flag marks this as the notice at the stop, the one stopOnly has been waiting for its data
  // in.
  ASSERT_EQ(holder->SendOnDataChange(&data, 0, ADVF_DATAONSTOP), S_OK);
  EXPECT_EQ(GlobalLiveBlockCount(), blocks) << "each medium is the holder's and released";
  struct Expected {
    const char* what;
    // A reference, because the same table is used again at the end to read the sinks' counts after
    // the last Unadvise.
    const RecordingAdviseSink& sink;
    std::vector<std::string> texts;
  };
  const Expected expected[] = {
      {"plain", plain, {"data", "data"}},
      {"without data", noData, {"(no data)", "(no data)"}},
      {"primed", primed, {"data", "data", "data"}},
      {"only once", once, {"data"}},
      {"data at the stop", stopOnly, {"(no data)", "data"}},
      {"a format the object cannot render", unrenderable, {"(no data)", "(no data)"}},
  };
  for (const Expected& e : expected) {
    std::vector<std::string> texts;
    for (const auto& change : e.sink.dataChanges) texts.push_back(Text(change));
    EXPECT_EQ(texts, e.texts) << e.what;
  }
  EXPECT_EQ(once.References(), 0u) << "an advise for one notice ends with it";
  // The single notice already ended this advise, so its cookie is unknown by now.
  EXPECT_EQ(holder->Unadvise(cookies[3]), OLE_E_NOCONNECTION);

  ComPtr<IEnumSTATDATA> advises;
  ASSERT_EQ(holder->EnumAdvise(advises.Put()), S_OK);
  // The enumerator holds the sinks itself until it is reset below, after which the count is back
  // to 1.
  EXPECT_EQ(plain.References(), 2u) << "the holder's and the list's";
  STATDATA first;
  ASSERT_EQ(advises->Next(1, &first, nullptr), S_OK);
  EXPECT_EQ(first.pAdvSink, &plain);
  EXPECT_EQ(first.formatetc.cfFormat, CF_TEXT);
  // Next hands out the sink with a reference that belongs to the caller.
  first.pAdvSink->Release();
  // Five advises were left after the one-notice sink went and one has been fetched, so skipping 10
  // runs past the remaining four.
  EXPECT_EQ(advises->Skip(10), S_FALSE);
  advises.Reset();
  EXPECT_EQ(plain.References(), 1u);

  // The cookie at index 3 is left out because that advise has already ended.
  for (DWORD cookie : {cookies[0], cookies[1], cookies[2], cookies[4], cookies[5]}) {
    EXPECT_EQ(holder->Unadvise(cookie), S_OK);
  }
  for (const Expected& e : expected) EXPECT_EQ(e.sink.References(), 0u) << e.what;
}

TEST(DataAdviseHolderTest, SinksUnadvisingOrAdvisingWhileToldMissNobodyAndAreNotToldTwice) {
  ComPtr<IDataAdviseHolder> holder = NewHolder();
  TextData data;
  RecordingAdviseSink first, second, third, late;
  FORMATETC text = kText;
  DWORD cookies[3] = {};
  holder->Advise(&data, &text, 0, &first, &cookies[0]);
  holder->Advise(&data, &text, 0, &second, &cookies[1]);
  holder->Advise(&data, &text, 0, &third, &cookies[2]);
  DWORD lateCookie = 0;
  // The first lets the second go and brings in another; the third unadvises itself.
  first.onDataChange = [&] {
    // This runs again in the second round, when the cookie is no longer known; the result is
    // ignored.
    holder->Unadvise(cookies[1]);
    // The guard keeps the second round from advising the late sink twice.
    if (lateCookie == 0) holder->Advise(&data, &text, 0, &late, &lateCookie);
  };
  third.onDataChange = [&] { holder->Unadvise(cookies[2]); };
  // In this round the first sink is told, the second is gone before its turn, the third is told
  // and leaves, and the late one waits.
  holder->SendOnDataChange(&data, 0, 0);
  EXPECT_EQ(first.dataChanges.size(), 1u);
  EXPECT_TRUE(second.dataChanges.empty()) << "unadvised before its turn";
  EXPECT_EQ(third.dataChanges.size(), 1u);
  EXPECT_TRUE(late.dataChanges.empty()) << "advised during the round: told from the next one";
  EXPECT_EQ(third.References(), 0u);
  holder->SendOnDataChange(&data, 0, 0);
  EXPECT_EQ(first.dataChanges.size(), 2u);
  EXPECT_EQ(late.dataChanges.size(), 1u);
  EXPECT_EQ(third.dataChanges.size(), 1u);
  // The first and late sinks are still advised here on purpose, so that dropping the holder has
  // something to let go.
  holder.Reset();
  EXPECT_EQ(first.References(), 0u) << "the holder lets every sink go when it goes";
  EXPECT_EQ(late.References(), 0u);
}

// A stand-in owner of a medium: counts the releases it gets.
struct Owner final : IUnknown {
  ULONG releases = 0;
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return 1; }
  // The comma expression counts the call and then returns a constant 1, so the stack object never
  // seems to reach zero.
  ULONG Release() override { return ++releases, 1; }
};

TEST(StgMediumTest, ReleaseFreesWhatTheMediumHoldsUnlessItHasAnOwner) {
  const std::size_t blocks = GlobalLiveBlockCount();
  STGMEDIUM global;
  global.tymed = TYMED_HGLOBAL;
  global.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
  ReleaseStgMedium(&global);
  EXPECT_EQ(GlobalLiveBlockCount(), blocks);
  EXPECT_EQ(global.tymed, TYMED_NULL);
  EXPECT_EQ(global.hGlobal, nullptr);

  Owner owner;
  STGMEDIUM owned;
  owned.tymed = TYMED_HGLOBAL;
  owned.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 16);
  // Keeps the handle apart from the medium, so the block can be examined and freed after the
  // medium has been released.
  HGLOBAL kept = owned.hGlobal;
  // With an owner set, the release goes to the owner and the block itself is left alone.
  owned.pUnkForRelease = &owner;
  ReleaseStgMedium(&owned);
  EXPECT_EQ(owner.releases, 1u);
  EXPECT_EQ(GlobalSize(kept), 16u) << "the owner frees it";
  GlobalFree(kept);

  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.Put()), S_OK);
  STGMEDIUM streamed;
  streamed.tymed = TYMED_ISTREAM;
  streamed.pstm = stream.Get();
  // The medium needs a reference of its own beside the one the smart pointer holds, since the
  // release below takes one away.
  stream->AddRef();
  ReleaseStgMedium(&streamed);
  // AddRef returns the new count, so 2 means that one reference was there before. The Release on
  // the next line undoes the probe.
  EXPECT_EQ(stream->AddRef(), 2u) << "only the medium's reference went";
  stream->Release();
  // A null medium is accepted; the call has nothing to do.
  ReleaseStgMedium(nullptr);

  // A file medium's name is freed, the file it names is left alone.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "stgmedium-test-file";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the medium names it.
  std::ofstream(file) << "kept";
  const std::u16string name = file.u16string();
  STGMEDIUM named;
  named.tymed = TYMED_FILE;
  // Releasing a file medium frees the name with the task allocator, so it has to come from
  // CoTaskMemAlloc. The extra character is for the terminator, which the copy below includes.
  named.lpszFileName = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
  std::copy(name.c_str(), name.c_str() + name.size() + 1, named.lpszFileName);
  ReleaseStgMedium(&named);
  EXPECT_EQ(named.lpszFileName, nullptr);
  EXPECT_TRUE(std::filesystem::exists(file));
  std::filesystem::remove(file);
}

}  // namespace
