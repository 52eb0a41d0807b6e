#include "sync/scenario/Harness.h"

#include "platform/net/TransportConfig.h"
#include "journal/CloudDatabase.h"
#include "sync/FileSystem.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <thread>

using scenario::documentMark;
using scenario::documentText;
using scenario::Harness;
using scenario::Tree;

namespace {

// ---- the plan: what a seed gives, fixed before anything runs

enum class Op {
    CreateDocument, EditDocument, RenameDocument, MoveDocument, DeleteDocument,
    CreateFolder, RenameFolder, MoveFolder, DeleteFolder,
    CreateOnDisk, EditOnDisk,   // A only: files changed behind the store's back
    Count
};
constexpr const char* kOpNames[] = {"create document", "edit document", "rename document", "move document",
                                    "delete document", "create folder", "rename folder", "move folder",
                                    "delete folder", "create on disk", "edit on disk"};

const char* const kTargets[] = {scenario::target::SERVER_TIME, scenario::target::FOLDER_CHANGES,
                                scenario::target::DRILL_CHANGES, scenario::target::SESSION_CHANGES,
                                scenario::target::LISTING, scenario::target::NEW_UPLOAD, scenario::target::DOWNLOAD,
                                scenario::target::DRILL_BY_ID, scenario::target::FOLDER_MOVE};

struct Step {
    bool onA;
    Op op;
    unsigned pick[3];   // chooses the item, the name and the place among what the device sees then
    int sessions;       // A's sessions run after the step
    int fault;          // index into faultKinds(), -1 for none
    int target;         // index into kTargets
    bool operator==(const Step&) const = default;
};

std::vector<Step> plan(unsigned seed, int steps) {
    std::mt19937 random(seed);
    std::vector<Step> out;
    for (int i = 0; i < steps; ++i) {
        Step s{};
        s.onA = random() % 2 == 0;
        s.op = Op(random() % (s.onA ? unsigned(Op::Count) : unsigned(Op::CreateOnDisk)));
        for (auto& p : s.pick) p = unsigned(random());
        s.sessions = int(random() % 3);
        s.fault = random() % 3 == 0 ? int(random() % scenario::faultKinds().size()) : -1;
        s.target = int(random() % std::size(kTargets));
        out.push_back(s);
    }
    return out;
}

// Seeds CI runs: together they plan every operation on both devices and every fault kind. The large ones once lost
// or mixed up an edit made within a second of the other device's, or forgot a removal. In 352 a sessions folder
// renamed on B reaches A through the drills root's fetch only; in 198206489 A and the cloud ended with two texts of
// one session. In 1134105350 A's rename put its older text over B's edit; in 3203938972 a drill moved into a folder
// B had deleted, then deleted on A, stayed in the cloud; in 1318006222 B moved a session into a folder A had deleted
// and the engines never settled. In 585457784 A's rename, made while B's edit waited for its download, put A's
// older text over it; in 2941008453 A moved a folder into one B renamed and the engines never settled. In 294142690
// A's folder move was answered as done in a malformed reply but never made, and the folder stayed in the cloud
// unknown to A once B made one of its name at the move's destination. In 2580789291, after a failed upload, the
// listing cache served the sessions root as holding one made-up folder, and A's new session never went up. In
// 476355568 A deleted a folder and made one of its name while the service failed: the cloud kept both. In 1645276818
// A renamed a session whose download of B's edit had failed, the listing not at hand: the rename sent A's older text.
// In 116851548 a drill B added to a folder it had renamed came down beside the folder list the sessions root kept
// from before the rename, into a second folder of the new name, and the two libraries never agreed again. In
// 2428377867 B deleted a folder and renamed another to its name: A moved its copy of the deleted one aside to make
// room, then sent that move in every session, was refused and moved the folder aside again under a longer name.
// In 2859368594 A renamed a session onto the name of one it had deleted, whose upload had got no answer and whose
// removal had not gone up: the cloud held two of that name, and the deleted one's row, pushed aside, brought down the
// renamed one in its place, held back in every session by the row's own move marks; on a busy machine its drill,
// renamed just after the store journalled its upload, was taken by the upload's completion for one deleted
// meanwhile: a removal of the cloud copy the renamed drill held was journalled, and the rename failed in every
// session. In 3134898967 A edited a drill in a folder it had moved, then renamed the drill: the session sent the
// folder's move, whose stamp on the drill the rename took for a newer cloud text, and A's edit was replaced by the
// older one. In 500777015 B renamed a session
// back to its old name and edited it while A, not yet in step, renamed it back too: the rename looked for the cloud's
// text under the name A renamed it from, found none, and sent A's older text over B's edit. In 3093454705 B renamed
// a drill that A then edited, renamed and deleted: B's rename beats the deletion and the drill comes back as B held
// it, which the oracle took for a lost edit. In 3142016407 A renamed a session before B's edit came down, and the
// listing that looked for B's text failed: that ended the session, yet the rename still went up with A's older text.
// In 1833285250 A renamed a drill onto the name of one B had just made and deleted it: B's drill came down in the
// deletion's place, and A's deleted one stayed in the cloud, unknown to A. 3696247540 failed as 3142016407 did, on a
// drill. In 204606994 A deleted a folder B had renamed while B renamed a session too: the folder came back under its
// new name beside the deletion's row, whose removal then waited in every session. In 2855579883 A edited a drill on
// disk within the second of its own upload and the edit's upload was refused; the next server time came back slowly,
// the clock offset came out a second low, and the older text in the cloud was brought down over the edit. On a busy
// machine the same came from the run: A's clock moved before the service's, and the session the move woke read the
// service's time from before it. In
// 2149003004 A moved a session into a folder it had just made, then deleted that folder before either went up: the
// session's deletion went with the new folder's rows, and the cloud's copy came back with an older text. Or, its move
// sent but the session ended before A's edit went up, the deletion kept the edit's time, older than A's own move
// listed again. Or, the folder deleted while a session weighed the edited session's row, the edit was journalled
// over the deletion: the move into the folder that never went up was tried in every session. In 3125679283 A renamed a folder before B's new session in it came down and made one of that name
// in it: the rename carried B's session onto A's, the two were joined and A's later text stood, which the oracle,
// comparing paths alone, took for a lost session. In 3333854827 B and A renamed a session to one name and A deleted
// it: B's later rename brought it back, but A looked for it under the name it had renamed it from, found nothing and
// forgot it; the cloud kept it. In 4187341697 A's edit of a drill B then renamed was kept under the new name, but its
// upload failed: the rename, listed again, was taken for a newer text, and the older cloud text came down over the
// edit. In 3027814737 B moved a folder into one that A had moved into it: neither side could follow
// without nesting a folder inside itself, and A's sessions tried the same local move one after another without end.
// In 341326910 A renamed a session onto the name of one B had just made and deleted it once the rename had gone up,
// before a session decided B's: B's took the deletion's row, and A's stayed in the cloud beside it, unknown to A.
// In 4073049891 A renamed a session onto the name of one B had just made while the session deciding B's new one ran,
// just after it found nothing of that name: B's row replaced the rename's, B's text came down over A's session, and
// A's stayed in the cloud under its old name, unknown to A. Or, B's download waiting from a failed session, the
// renamed row took the cloud id of B's session, and A's rename went up as that one's, over B's text.
// In 1750180083 B deleted a drill A then edited, and renamed another onto its name, which A deleted meanwhile: the
// renamed one came back at its old name, found nothing there and was forgotten, and A's edit went up beside it.
// In 2701323666 A's edit of a drill was answered by a bare success the service never acted on, and was journalled
// as uploaded: B's rename of the drill then brought the older cloud text down over the edit.
// In 11504205 B deleted a drill and A edited it on disk just after A's session decided the cloud's deletion: the
// removal that followed took the edit with it.
// In 2711918557 B and A renamed an empty folder to one name and A deleted it: B's later rename brought it back, but
// A looked for it where it had renamed it from, found nothing and forgot it while the cloud kept it.
// In 507182844 B moved a session into a folder A then deleted, and A renamed another folder onto its name: the session
// went into that other folder here while the cloud kept it in the deleted one, whose removal it refused for ever.
// In 3334415202 A moved a drill into a folder and deleted the folder, and B edited the drill: the drill came back
// inside the folder, whose removal then took its row, and it went up again as a second drill.
// In 2926042706 A renamed a folder and deleted it, and B had made a session in it: the session waited for a folder
// list that never brought its folder, and the cloud refused the folder's removal for ever; in 3702145372 B had moved
// a session into it, which could never be moved here.
// In 124660872 B renamed a session and renamed it back, and A edited it in between: the rename back, later than the
// edit, brought the older text down over it.
// In 4161012073 A and B made a folder of one name, and A a folder in its own: that one went up into B's, which the
// listing named, while A's took the copy name with it here; B's move of A's folder into it could never be made here.
// In 3773177730 B made a folder in one A renamed: its row stayed at the old path, made while a drill moved or while
// the session deciding it ran.
// In 2304705060 A edited a session on disk while its engine wrote the cloud's text over it: the download had checked
// the file before it wrote, and its rename took the edit away. On a busy machine the edit opened the file before the
// download replaced it and wrote after the download's last look at it: its bytes went into the file replaced.
// In 1320334011 B renamed a folder onto the name of one A had just made, and A deleted the folder: its row stayed at
// the old name while A's new folder went up as a second one of that name.
// In 1943173602 A renamed a drill back while the rename was on its way: the cloud's answer cleared the row's move
// marks, and the next listing moved the drill here to where the cloud held it, past a deleted drill of that name.
// In 3321205443 B renamed a drill A then deleted, onto the name A renamed another drill to, and A's removal failed
// after its rename went up: the deleted drill, standing again, found its name taken and was forgotten here.
// In 3293592182 B moved a folder into one A renamed, and A moved a session into the moved folder: the folder's move
// here named the old path of the renamed one, and each device's move waited for the other's in every session.
// In 2071003117 A edited a session on disk, B renamed it, and A gave it the same name before hearing of it: A's rename
// took the cloud's later time, that of B's rename, for a newer text and brought the older copy down over the edit.
// In 1712848714 A moved a drill into a folder where B had just made one of its name, and edited it: the save dropped
// the unsent move, B's drill took its row and the edit, and the cloud kept A's drill where it was, unknown here.
// In 3970733766 the harness was at fault: A edited a drill on disk while its engine moved it away onto a name A had
// made on disk too; the simulated time, set by path after the write, missed the moved file, whose real time, seconds
// before the cloud's move, let the older text come down over the edit. Or the edit, opened after the move, made a new
// drill at the empty path.
// In 1357675612 B moved a folder out of another and A renamed it onto that other's name: the cloud held two folders
// of one name, A moved its own aside under a temporary name, and every later move of it into the other was refused.
// In 404816639 B made a folder in F2, moved F3 into it and renamed F2 onto F3's name, while A moved F2 into F3: the
// folders crossed through the one between them, and every session planned the same two moves into themselves and
// began the next in the same millisecond. In 963438586 A renamed a session B had edited and renamed it back while the
// session that planned the first rename was about to send it: the rename went up with A's older text, and the
// cloud's answer moved the session here back to the first name; or both renames came while the session that fetched
// B's edit decided, and the name written back into the text went up as an edit over B's, unweighed. In 961056126 A
// renamed a folder onto the name of one B had just made and deleted it: B's folder's row took the deletion's place,
// and the deleted one stayed in the cloud. In 406127220 B renamed a folder and made one in it, whose download here
// had not run when A renamed the folder and deleted it: the new folder's row, looked for in the cloud under the
// folder's new name instead of where the cloud held it, was taken for removed there and dropped, and the cloud
// refused the folder's removal for the one inside it in every session. In 267818791 B renamed a folder onto the name
// of one A had just made and made a folder in it: A's folder stepped aside with the new folder's row, waiting for its
// download, and the new folder was forgotten. In 613709763 B renamed a drill onto the name A had renamed another drill
// to and deleted it: the rename, brought down onto the deletion's path, took its row, and the deleted drill stayed in
// the cloud. In 82678753 B edited a session and deleted its folder while A edited another session in it: the session
// that decided the deletion ended before the removal, and the next one took the row's decision time for a save here
// and sent B's replaced text up again. In 829362571 B renamed a drill and back while A edited it: kept over the
// renames, the edit's upload failed, and the next session took the renames' time for a newer text and brought B's
// copy down over the edit. In 2553753973 A edited a session on disk and moved its folder onto the name of one B had
// just made: the move's answer was lost and the move went again, each listing the session once more at the folder's
// new place, and the second listing, where the session already was, was taken for a newer text over the edit. In
// 1780810506 A renamed a new session while its upload, made by the service, lost its answer: the rename had written
// the new name into the text, no document here held the cloud copy's bytes, and the copy came down as a second one.
// In 3709282313 A's save on disk of a session being uploaded was never seen (it did not replay); the path it leaves
// open: a save landing between the upload's last check of the file and its stamp with the cloud's time. In 604592694
// B edited a session a second before A renamed its folder; the listing that held the edit waited behind A's moves,
// and A's rename of the session, taking the folder move's stamp for the only change, sent A's older text over it. In
// 1709118710 A moved a folder into one B had deleted and gave that one the moved folder's name: the move was sent
// into the moved folder itself, refused, and undone under a new name in every session. In 442598556 A's save on
// disk landed between a download's last look at the file and its replacement: the download's text took its place.
// In 1478377413 A edited a drill on disk and deleted its folder while a session decided the cloud's listing of A's
// own upload of it, just after that found the drill here: the missing file was weighed as older than the cloud's
// text, and the deleted drill came back. In 1545092583 the harness was at fault: A moved a drill into a folder its
// engine had just removed, as B had deleted it, and the store's refusal was taken for a failure. In 4217570947 A
// deleted a session it had edited on disk after uploading an earlier edit, and that upload's version came back
// (its log was lost: taken for the same fault as 1478377413's, whose shape it has). In 2707357671 A renamed a new
// drill onto the name of one B had made, whose download a session removing a folder here had left to its follow-up,
// while that follow-up ran after sparing the reply: it stored its server time as if the download were still to come,
// and the renamed drill went up beside B's under the same name. In 2923313421 (it did not replay) A made a session
// on disk at the name of one B had made, new here, after the download's own look at its path: the download, which
// only guarded files it had seen, put B's session in its place. In 2362316721 (it did not replay) B moved a drill
// into a folder it had made and renamed it, and A, having made both here, deleted the folder and renamed another onto
// its name: the rename there, later than the deletion, brought the drill back into the other folder, or forgot it,
// while the cloud kept it in the deleted one and refused that folder's removal in every session. In 4163083375 A
// renamed a folder B had made a folder in and deleted it: the inner folder's removal, answered by a page and not by
// the service, counted as done, and the cloud, still holding it, was refused the folder's removal in every session.
// In 12065681 (it did not replay) A deleted a folder while a session decided the cloud's listing of A's own upload of
// it, just after that found the folder here: the folder's row was marked in step over the deletion, and the next
// session brought the folder back.
// In 1606620657 (throttled) A deleted a folder B had renamed meanwhile: its removal was refused, the folder stood
// again here under its old name waiting for its download, and the cloud's rename gave the folder a second row at the
// new name beside it.
// In 2721086722 and 2916280867 B edited a session and renamed it while A, not yet in step, edited it: the move here
// kept A's edit over the rename and B's edit was lost, or A's next edit was weighed as if B had only moved it. In
// 1204389766 and 1745543856 A edited a document B had edited and renamed it before a session: the rename sent A's
// text over B's, which was kept nowhere. In 703533483 the harness was at fault: B deleted the version it had saved
// last, and the check for lost versions took that for a loss. In 3032650878 (with the fetch throttle) A's edit went
// up, its answer lost, and A edited again: A's own text in the cloud was kept as a copy of an edit B never made. In
// 3957454955 (with the fetch throttle) B edited and renamed a drill A then edited: B's text was kept beside A's edit
// under the old name, and kept again under the new one once the rename came down. In 79476554 A edited a session
// and, around that edit's upload, renamed it, made a new one of its old name and edited the renamed one again: the
// text the upload sent was not recorded as in step (it was read from the file at the answer, which no longer held
// it), and the rename's session kept A's own uploaded text beside the session as a change B never made.
// In 3545309684 (it fails only throttled) B deleted a folder A moved a session into, while B's rename of another
// folder waited to be made here: the session's move waited in every session for the folder the cloud lost, it went
// first each time, and the rename behind it never ran.
// In 3068175124 and 3638384402 (both fail only throttled) a session took B's edit of a document and left its download
// to a follow-up that spared the reply: A's save landing in between went up over B's text unkept, and an edit sent
// from a spared reply replaced a newer text of B's that reply did not hold.
// In 552398347 (it fails only throttled) A renamed a session B had edited and edited it before a session: the fetch
// of B's text to keep beside A's edit failed, and the move taking the session back to the cloud's path, the only
// change the reply listed, kept A's edit over B's text as if that text were already in step here.
// In 2613845202 (it fails only throttled) A moved a folder into a folder in another and deleted that other before a
// session sent the move: the cloud's removal of the deleted folder took the rows below it here, the moved folder's
// with them, and the cloud kept the moved folder at its old place, known nowhere here.
// In 100476050 the service refused A's removal of a deleted drill twice in a row: the engine named its retry of the
// deletion a refused step, and the harness took it for one left standing.
// In 1785957522 (it fails only throttled) A renamed a drill B had edited just after a session skipped its fetch,
// with nothing to send then: the rename went up in that session, weighed against a cached listing without B's
// edit, and sent A's older text over it.
// In 491439080 (it fails only throttled) B made a folder and moved A's folder into it, and A renamed its folder onto
// the new one's name before hearing of either: the cloud nested the two, and the local move into a folder standing at
// the moving folder's own place failed in every session.
// In 3937278386 (it fails only throttled, now and then) A edited a session on disk and moved it into a folder as its
// session began: the move went up first, the row took the move's time, and the next session took B's edit listed
// before that move for text the row was in step with, sending A's text over it with nothing kept.
// In 2957166547 (it fails only throttled) B renamed a drill, edited it and made a new one of its old name, and A
// renamed its copy to the same name: the rename found B's new drill at the old name, took it for no newer text of
// this one and sent A's older text over B's edit.
// In 1223113709 B made a drill at the name A renamed another one to, after A's session had fetched and before it
// sent the rename: the cloud took the rename and held both under one name, and once A replaced the renamed drill
// with a new one, its upload went over B's drill's text. In other timings A deleted the renamed drill and made a new
// one at its name before the rename went: B's drill took the deletion's row, and the deleted one stayed in the cloud.
// In 2400010182 (it fails only throttled) A moved a drill into a folder and edited it on disk while B edited it and
// moved it back: the move left the row in step at its own time and B's edit, listed before it, was lost under A's.
// In 1058216175 (it fails only throttled) B edited a session and renamed it, and A renamed its copy there and back:
// the rename came down in a session that failed, and the next took B's edit, listed at the old name, for a move
// there and back and sent A's older text over it, keeping B's edit beside it.
// In 735305829 A renamed a drill just uploaded, edited and deleted it, and made a new one at its first name while B
// made one at the name it took: the edit had dropped the rename's marks, B's drill took the deletion's row, and A's
// new drill went up beside the deleted one under one name.
// In 1584323935 (it fails only throttled) B edited a session and moved its folder into another, and A renamed the
// session and then the moved folder: the session's rename, sent after the folder's, looked for the cloud's copy where
// the reply left it, in the folder's old place, found none and sent A's older text over B's edit.
// In 1845031354 (it fails only throttled, now and then) A edited a drill on disk and renamed it, and the rename was
// answered by a bare success the service never acted on: taken as made, the next listing of the drill at its old name
// took it back there and kept the cloud's older text, edited over here, beside it.
// 4152770926 (throttled) is the same with a drill made on disk, renamed and edited on disk.
// In 3344181258 (throttled) a folder B made in the folder it renamed came down into A's own folder of the new name,
// not up yet, which then stepped aside with it for the renamed folder: B's drill moved into that folder failed in
// every session.
// In 123391075 A edited a new session while its upload, which the service made, waited for an answer it never got:
// the text remembered as sent was read at the failure, the edit's, so the cloud's copy of A's first text was kept
// beside the edit as the other side's.
// In 267009781 A moved a drill into a folder where the cloud held another of that name A knew no more (deleted here
// while its download waited, its row gone, and no later listing named it): the move went up beside it, and the
// cloud held both under one name.
// In 2437746958 A deleted a folder whose removal the cloud refused, as B had renamed a session in it whose download
// was lost, and renamed another folder onto its name before it came down again: the rename went up beside it, and
// the cloud held two folders under one name.
constexpr unsigned kCiSeeds[] = {3,          10,         17,         24,         352,        198206489, 2926781892,
                                 1840349127, 1134105350, 3203938972, 1318006222, 585457784, 2941008453, 294142690,
                                 2580789291, 476355568, 1645276818, 116851548,  2428377867, 2859368594, 3134898967,
                                 500777015,  3093454705, 3142016407, 1833285250,
                                 3696247540, 204606994,  2855579883, 2149003004, 3125679283, 3333854827,
                                 4187341697, 3027814737, 341326910, 4073049891, 1750180083, 2701323666,
                                 11504205,   2711918557, 507182844,  3334415202, 2926042706,
                                 3702145372, 124660872,  4161012073, 3773177730, 2304705060, 1320334011, 1943173602,
                                 3321205443, 2071003117, 3293592182, 1712848714, 3970733766, 1357675612, 404816639,
                                 1298113275, 963438586, 961056126, 406127220, 267818791,
                                 613709763, 82678753, 829362571, 2553753973, 1780810506,
                                 3709282313, 604592694, 1709118710, 442598556, 1478377413, 1545092583,
                                 4217570947, 2707357671, 2923313421, 2362316721, 4163083375, 1725101846,
                                 12065681, 1606620657, 2721086722, 2916280867, 1204389766, 1745543856,
                                 703533483, 3032650878, 3957454955, 79476554, 3545309684, 3068175124, 3638384402,
                                 552398347, 2613845202, 100476050, 1785957522, 491439080, 3937278386, 2957166547,
                                 1223113709, 2400010182, 1058216175, 735305829, 1584323935, 1845031354,
                                 4152770926, 3344181258, 123391075, 267009781, 2437746958};
// Seeds CI runs in the replayable form (VELLORA_SYNC_REPLAYABLE=1), where A acts between two steps of a session too.
// In 1274748488 A moved a session B had edited since it came down, then renamed it before the next listing: the move,
// which sends no text, brought the row to the move's time as if the cloud still held the copy here, and the rename
// sent that older copy over B's edit. In 2351329959 A edited a session on disk that B renamed onto the name of one it
// deleted: the rename came down in one session and the other went in the next, and the rename listed again after
// both was taken for a newer text, which came down over the edit. In 362306902 A renamed a new session onto the name
// of one B made, still to come down, while the session that had fetched it ran: the rename took its row, the session
// stored its server time and B's session was never listed here again. In 3357863554 A moved a folder into another
// while the upload of a new drill in it waited for its reply: the cloud copy was taken for a deleted drill's and the
// drill for a new one, and once the refused folder move was undone here both stood at one name, then two. In
// 3636237836 A edited a drill on disk that B renamed, and renamed it again after the session that followed B's rename
// here: the rename took B's rename for a newer text, which came down over the edit. In 3443844957 B deleted a sessions
// folder and made one of another name, and A renamed its copy of the deleted one onto that name while the session
// that decided both ran: the rename took the new folder's row, waiting for its download, and the fetch counted as
// decided, so the new folder never came down. In 2887407849 a download fetched again only to compare its text wrote
// that text into a temporary beside the document ahead of its turn and removed it: the folder's time changed in a
// run that should change nothing. In 975934640 A renamed a new drill, while its upload was under way, onto the name
// of one it had deleted: the deletion's row stayed at the name left, the answer found no row there, and the drill
// went up again as a second one. In 143456065 A renamed a session onto the name of one B had made, whose download a
// session had decided and left to its follow-up: the rename took its row, and the follow-up's fetch, starting after
// the last one's, never listed it again; A's renamed session went up beside it under the same name. In 1519534931 A
// renamed a drill B had edited since it came down, then renamed its folder: the folder's rename went first, the
// rename of the drill looked for the cloud's copy under the folder's old name, found none and sent the older copy
// over B's edit. In 778853583 A renamed a folder and deleted it under its new name while a session that had to make
// B's rename of a session here fetched: that session made the folder ready at the cloud's name for the rename beside
// the deletion, two rows of one cloud id, and the folder came back while its removal was never made. In 494765727 A
// renamed a session B had edited and then moved into a folder: the session's listing held the root, not that folder,
// the rename found no cloud copy to weigh and sent the older copy over B's edit. In 2224601944 A edited a drill on
// disk after B had renamed it, B renamed it back, and A renamed it before a session: the edit's row held the edit's
// own time, the moves were read only from then, B's rename back looked like a change of text in place, and the
// rename brought B's older text down over A's edit. In 3049759347 B made a folder whose download A's session
// decided and never ran, the session failing first; the next session, deciding the folder again, took it for one on
// both sides and marked its row in step with no folder here. In 2986868342 (throttled) A made a folder B had made
// too, and A's session listed B's drill in it but not yet B's folder: the drill came down into A's folder, not in the
// cloud yet, and went with it to the copy name once the service's two folders were parted. In 3570266839 and
// 1473610934 A edited a document B had edited after its session had decided to take B's text, before it went through
// its journal rows: the edit went up over B's text, which was kept nowhere. In 891882576 (with the fetch throttle) B deleted a session and made a new
// one of its name, both listed in one reply: A's copy, unchanged since it came down and waiting for its removal, was
// kept beside the new session as if A had edited it. In 425274908 (throttled) B renamed a folder and made a new one
// of its old name while A made a folder in its copy: the new cloud folder's row replaced the renamed one's before the
// local rename ran, and A's folder was joined to the new one while the renamed folder came down empty beside it.
// In 325971728 (throttled) A's session kept B's text of a drill beside it and A moved the drill into a folder before
// the session went through its files: the next session took the cloud's time of that move for a newer text and kept
// B's text a second time, beside the drill in its new folder.
// In 2775804108 (it fails only throttled) A edited a session whose download of B's text a session had decided, and
// B's text could not be fetched to be kept beside the edit: the edit waited, the session stored its server time, and
// the next one, never listing B's change again, sent the edit over B's text.
// In 1376795441 (throttled) A's session kept A's text of a session beside it to take B's later text, whose download
// failed; A edited the session still holding its own text, and the next session kept B's text beside that edit too:
// the first copy held A's text it had edited over.
// In 3742267392 (throttled) B edited a session while A moved it into a folder and edited it on disk: the move went up
// first and left the row in step at the move's time, and B's edit, listed before the move, was lost under A's.
// 1003854696 (throttled) is the same with the session edited on disk and moved before the session's fetch. In
// 2245934615 (throttled) the cloud moved a folder into a new one of the name A had renamed it onto, and A hung.
// In 4105123782 (throttled) A moved a folder into another while a session had fetched a download into it ahead of its
// turn: the temporary went with the folder, its removal looked for it at the old path, and it stayed beside the
// document as a second copy.
// 2751387959 is the same with a drill's folder.
// In 2741092286 (throttled) a cloud folder came down into a folder of A's own, which then stepped aside for the
// cloud's folder of its name: the row of what had come down stayed at the old path, naming nothing here.
// In 4258195079 B edited a session A then moved into a folder, and A saved it after the move went up: the save
// replaced the row left in step at the move's time, and B's edit, listed before the move, was lost under A's.
// 3370377523 (throttled) is the same with a drill A edited on disk after its move.
// In 2619085750 B edited a session A had edited on disk, and A renamed its folder and then the session: the reply
// listed B's edit under the folder's old name, the rename took that for a move of the session and sent A's older
// text over B's edit.
// In 2357492812 (throttled) a page, not the service, answered A's removal of a sessions folder, which stayed in the
// cloud: every later sessions fetch took the folder changes the drills root had fetched, and the removal waited for
// a list of the sessions root's own that never came, so the folder was known nowhere here.
// In 282995728 (throttled) B edited a drill A then moved into a folder, renamed and edited once the move had gone up:
// the rename took the row's time, that of the move, for text A held, and sent A's edit over B's.
// In 4134639561 (throttled) A kept its text of a drill beside it to take B's later text, whose download waited; A's
// editor saved over the drill still holding its own text, and that save's row hid the waiting download from the
// copy, which went up beside A's save and B's text kept beside it: a text A had edited over.
// In 2639669435 (throttled) the upload of a drill A made on disk lost its answer and the drill was found in the cloud
// by its name; A edited it on disk before that copy came down, and the next session kept A's own first text, which
// the edit was made over, beside it as the cloud's.
// In 985024222 A made a drill on disk whose upload got no answer, found in the cloud and linked; A edited it on disk
// and deleted it: the cloud's copy, listed later than the deletion's file time, was taken for B's change and came
// back with the text A had edited over.
// In 3487773036 (throttled) B renamed a folder and made one in it; A brought the new one down before the rename, into
// a folder made for it at the rename's place, which then stepped aside with it for the renamed folder: the temporary
// name went up as a folder and the new one stayed below it here, in the renamed folder in the cloud.
// In 3946378137 B renamed a session's folder and A renamed the session after its session had decided B's rename: the
// local move took the session back to the cloud's name, and the name A's rename had written into its text never
// went up.
// In 873243293 B renamed a session's folder and A deleted the folder, with its own edit of the session, while its
// session fetched B's text to keep beside the edit: the local move found the deletion's row at the cloud's place and
// took the session as moved there, leaving a synced row for nothing here.
// In 575199179 the upload of a drill A made on disk lost its answer beside A's new folder, which B made too; the next
// fetch parted the two folders and left the drill's copy for a follow-up, and the drill went up a second time.
// In 601158438 the upload of a drill A made on disk lost its answer; A edited the drill once the next session had
// decided to take the cloud's copy, later than the save, and the copy of A's own first text was kept beside the edit.
// In 1880374655 B deleted a sessions folder and A edited a session in it on disk while the follow-up session that
// listed the folder's deletion, but not yet the session's, removed the folder: the session went with it, A's edit
// on neither device.
// In 4231614651 (throttled) the harness was at fault: the service refused A's rename of a drill, which A undid, and
// A made the same rename before the next session, which the service refused again; the check took that new rename's
// refusal for the first one left unresolved.
constexpr unsigned kReplayableCiSeeds[] = {1274748488, 2351329959, 362306902, 3357863554, 3636237836, 3443844957,
                                           2887407849, 975934640, 143456065, 1519534931, 778853583, 494765727,
                                           2224601944, 3049759347, 2986868342, 3570266839, 1473610934, 891882576,
                                           425274908, 325971728, 2775804108, 1376795441, 3742267392,
                                           1003854696, 2245934615, 4105123782, 2741092286,
                                           2751387959, 4258195079, 2619085750, 2357492812,
                                           3370377523, 282995728, 4134639561, 2639669435, 985024222,
                                           3487773036, 3946378137, 873243293, 575199179, 601158438,
                                           1880374655, 4231614651};
constexpr int kSteps = 18;

TEST(RandomSyncPlan, CiSeedsPlanEveryOperationOnBothDevicesAndEveryFaultKind) {
    std::set<std::pair<bool, int>> ops;
    std::set<int> faults;
    for (const unsigned seed : kCiSeeds) {
        const auto steps = plan(seed, kSteps);
        EXPECT_EQ(plan(seed, kSteps), steps) << "seed " << seed << " plans differently on a second call";
        for (const auto& s : steps) {
            ops.insert({s.onA, int(s.op)});
            if (s.fault != -1) faults.insert(s.fault);
        }
    }
    EXPECT_EQ(ops.size(), std::size_t(Op::Count) + std::size_t(Op::CreateOnDisk));
    EXPECT_EQ(faults.size(), scenario::faultKinds().size());
}

// ---- the run and its oracle

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A session's rename writes its new name into the document: contents are compared without it.
std::string withoutSessionName(const std::string& text) {
    static const std::regex name("^(<session [^>]*?name=\")[^\"]*\"");
    return std::regex_replace(text, name, "$1\"", std::regex_constants::format_first_only);
}

// What every device wrote and deleted, by document identity, in step order.
struct Oracle {
    struct Event {
        int step;
        bool onA;
        int version = 0;   // of a deletion: the version the deleting device held
    };
    std::set<std::string> written;                        // every content written
    std::map<std::string, std::vector<Event>> writes, deletes;
    std::map<std::string, int> lastA, lastB;              // last version each device wrote
    // Each device's last rename or move of a document: the step and the version its view held then.
    std::map<std::string, std::pair<int, int>> movedA, movedB;
    std::set<std::string> joined;                         // identities the two devices put on one path
    std::map<std::string, int> versions;
    // The version each version was written over (0: a new document), by identity: what the writing device held.
    std::map<std::string, std::map<int, int>> parents;
    int identities = 0;

    std::string write(int step, bool onA, const std::string& identity, const std::string& path, int over = 0) {
        const int version = ++versions[identity];
        const std::string text = documentText(path, identity, version);
        written.insert(withoutSessionName(text));
        writes[identity].push_back({step, onA});
        (onA ? lastA : lastB)[identity] = version;
        parents[identity][version] = over;
        return text;
    }
    // Whether a later version was written over `version`, directly or through others.
    bool editedOver(const std::string& identity, int version) const {
        const auto it = parents.find(identity);
        if (it == parents.end()) return false;
        for (const auto& [v, parent] : it->second) {
            if (v != version && descends(identity, v, version)) return true;
        }
        return false;
    }
    bool descends(const std::string& identity, int version, int ancestor) const {
        const auto it = parents.find(identity);
        if (it == parents.end()) return false;
        for (int v = version; v > 0;) {
            const auto p = it->second.find(v);
            if (p == it->second.end()) return false;
            v = p->second;
            if (v == ancestor) return true;
        }
        return false;
    }
    void deleted(int step, bool onA, const Tree& view, const std::string& path) {
        for (const auto& [p, item] : view) {
            if (p != path && !p.starts_with(path + "/")) continue;
            if (const auto mark = documentMark(item.bytes)) deletes[mark->first].push_back({step, onA, mark->second});
        }
    }
    void moved(int step, bool onA, const Tree& view, const std::string& path) {
        for (const auto& [p, item] : view) {
            if (p != path && !p.starts_with(path + "/")) continue;
            if (const auto mark = documentMark(item.bytes)) (onA ? movedA : movedB)[mark->first] = {step, mark->second};
        }
    }
    int lastWriteStep(const std::string& identity, bool onA) const {
        int last = -1;
        if (const auto it = writes.find(identity); it != writes.end())
            for (const auto& w : it->second) if (w.onA == onA) last = std::max(last, w.step);
        return last;
    }
    // A rename or move on one device beats a deletion on the other: the document comes back as the renaming device
    // held it. That holds only where the deleting device deleted after its own last write (its edits were its own to
    // discard) and the rename came after the renaming device's last write.
    bool renamedOverDeletion(const std::string& identity, int version) const {
        for (const bool onA : {true, false}) {
            const auto& moves = onA ? movedA : movedB;
            const auto move = moves.find(identity);
            if (move == moves.end() || move->second.second != version || move->second.first <= lastWriteStep(identity, onA))
                continue;
            const int otherWrite = lastWriteStep(identity, !onA);
            if (const auto it = deletes.find(identity); it != deletes.end())
                for (const auto& d : it->second) if (d.onA != onA && d.step > otherWrite) return true;
        }
        return false;
    }
    // Both devices holding different documents at one path: the engine joins them into one. A's path is also
    // taken where the cloud has its folder (`place`): a folder renamed or moved on one side only still holds what
    // both put in it under one name.
    void noteJoins(const Tree& a, const Tree& b, const std::map<std::string, std::string>& place) {
        for (const auto& [path, item] : a) {
            if (item.folder) continue;
            std::set<std::string> paths{path};
            if (const auto it = place.find(path); it != place.end()) paths.insert(it->second);
            for (const auto& p : paths) {
                const auto other = b.find(p);
                if (other == b.end() || other->second.folder) continue;
                const auto ma = documentMark(item.bytes), mb = documentMark(other->second.bytes);
                if (ma && mb && ma->first != mb->first) {
                    joined.insert(ma->first);
                    joined.insert(mb->first);
                }
            }
        }
    }
};

class RandomSync : public Harness, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        // Set before any engine runs, and taken away once they all stopped.
        if (replayable_) {
            stepHook_.emplace(testsupport::ScopedHook::viaSetter(
                &utils::FileSystem::setStepHookForTests,
                [this](const std::string& root, const std::string& step) { pause_.reach(root, step); }));
            endHook_.emplace(testsupport::ScopedHook::viaSetter(&utils::FileSystem::setSessionEndHookForTests,
                                                                [this](const std::string&) { return handover_.end(); }));
        }
        Harness::SetUp();
        useSimulatedClock();
        if (throttled_) keepFetchThrottle();
        if (replayable_) {
            kickInOrder();
            // A retry comes when the harness moves the clock to it, not when the wall clock gets there in a run.
            utils::FileSystem::timing().retryFirst = 30;
            utils::FileSystem::timing().retryMax = 60;
            utils::FileSystem::timing().offlineRetry = 30;
        }
        // A stalled request costs the transport's whole wait, which runs on the wall clock: a second is plenty for
        // the fake on this machine, and a reply it cuts short is one more transport failure the engine must survive.
        auto config = platform::net::transportConfig();
        config.timings.ioTimeoutMs = config.timings.replyTimeoutMs = 1000;
        transport_.emplace(testsupport::ScopedHook::viaAccessors(&platform::net::transportConfig,
                                                                 &platform::net::setTransportConfig, config));
    }
    void TearDown() override {
        transport_.reset();
        pause_.release();
        handover_.arm(0);
        dropKeptFlag();
        Harness::TearDown();
        stepHook_.reset();
        endHook_.reset();
    }
    void runSeed(unsigned seed, int steps = kSteps);
    // VELLORA_SYNC_REPLAYABLE=1: where A's steps meet its sessions is decided by the plan, not by the machine's load,
    // so that a failing seed fails again in every replay. Its seeds play out otherwise than without it.
    bool replayable_ = std::getenv("VELLORA_SYNC_REPLAYABLE") != nullptr;
    // VELLORA_SYNC_THROTTLED=1: A keeps the engine's own fetch throttle, as coaches run it, and between some steps
    // the throttle's time passes (a seed of its own picks which), so that A's sessions skip the fetch or make it.
    bool throttled_ = std::getenv("VELLORA_SYNC_THROTTLED") != nullptr;
    std::string replayForm() const {
        return std::string(replayable_ ? "VELLORA_SYNC_REPLAYABLE=1 " : "") + (throttled_ ? "VELLORA_SYNC_THROTTLED=1 " : "");
    }

private:
    void apply(int index, const Step& step);
    std::string actMidway(int index, const Step& step, std::optional<SessionsHeld>& held);
    void awaitTurn(bool onA);
    std::string logTail() const {
        const std::string log = fssp();
        return log.substr(log.size() - std::min<std::size_t>(log.size(), 3000));
    }
    std::vector<std::string> candidates(const Tree& tree, bool folders, const std::string& root = "") const;
    std::string freePlace(const Tree& tree, const std::string& root, unsigned pick, bool folder) const;
    static std::map<std::string, std::string> cloudPlaces(const Tree& local, const Tree& cloud);

    Oracle oracle_;
    std::string log_;
    std::int64_t lastSecondB_ = -1;   // the service's second when B last acted
    std::optional<testsupport::ScopedHook> transport_, stepHook_, endHook_;

    // The replayable form hands the session flag from the session that ends a step's sessions straight to the
    // harness, and keeps it to the next step: no session asked for meanwhile races the harness for it.
    class Handover {
    public:
        void arm(int ends) {
            std::lock_guard lock(mutex_);
            left_ = ends;
            kept_ = false;
        }
        bool end() {
            std::lock_guard lock(mutex_);
            if (left_ == 0 || --left_ != 0) return false;
            kept_ = true;
            return true;
        }
        bool kept() {
            std::lock_guard lock(mutex_);
            return kept_;
        }

    private:
        std::mutex mutex_;
        int left_ = 0;
        bool kept_ = false;
    };
    Handover handover_;
    bool flagKept_ = false;   // the harness holds the flag between two steps
    // Lets sessions run (`go`) until `ends` of them have let go of the flag, which the harness then holds.
    bool handOver(int ends, const std::function<void()>& go, std::optional<SessionsHeld>& held);
    void dropKeptFlag() {
        if (flagKept_) SessionsHeld(*this, std::adopt_lock);
        flagKept_ = false;
    }

    // Holds a root's worker before the `count`-th step of its sessions from now on, until A has acted.
    class StepPause {
    public:
        void arm(const std::string& root, int count) {
            std::lock_guard lock(mutex_);
            root_ = root;
            count_ = count;
            held_.clear();
        }
        void reach(const std::string& root, const std::string& step) {
            // A step that scenario tests pause at, added after the replayable seeds in CI were found: counted, it
            // would move where each of them pauses.
            if (step == "changesDecided") return;
            std::unique_lock lock(mutex_);
            if (count_ == 0 || root != root_ || --count_ != 0) return;
            held_ = step;
            // Bounded on the wall clock: a test that failed meanwhile lets go in its tear-down.
            wake_.wait_for(lock, std::chrono::minutes(2), [&] { return held_.empty(); });
        }
        std::string held() {
            std::lock_guard lock(mutex_);
            return held_;
        }
        void release() {
            {
                std::lock_guard lock(mutex_);
                count_ = 0;
                held_.clear();
            }
            wake_.notify_all();
        }

    private:
        std::mutex mutex_;
        std::condition_variable wake_;
        std::string root_, held_;
        int count_ = 0;
    };
    StepPause pause_;
};

// Cloud and file times have whole seconds: a write on one device within the second in which the other device
// wrote, or A synced, carries the very time the other side already holds, and no rule can order the two. Each
// device acts as a person would, a moment later: B once A's engines are idle and a second has passed, A a second
// after B. (A acts while its own engines have work: see actMidway.)
// On the simulated clock that second is skipped rather than waited for.
void RandomSync::awaitTurn(bool onA) {
    std::int64_t after = lastSecondB_;
    if (!onA) {
        // Engines that never go idle would cost this wait at every later step, and the run would outlast any limit
        // without a word: it stops here instead.
        ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); }))
            << "A hangs: no idle engines before B's turn; the end of fssp.log:\n" << logTail();
        after = std::int64_t(serviceNow());
    }
    if (simulatedClock()) advancePast(after);
    waitFor([&] { return std::int64_t(serviceNow()) > after; });
}

// What a person could pick: a save's hidden temporary file, there while A's engines write, is none of it.
std::vector<std::string> RandomSync::candidates(const Tree& tree, bool folders, const std::string& root) const {
    std::vector<std::string> out;
    for (const auto& [path, item] : tree) {
        const bool hidden = path[path.rfind('/') + 1] == '.';
        if (item.folder == folders && (root.empty() || scenario::rootOf(path) == root) &&
            path.find('/') != std::string::npos && !hidden)
            out.push_back(path);
    }
    return out;
}

// A free path for a new item: a name from a small pool, at the top of the root or in one of its folders.
std::string RandomSync::freePlace(const Tree& tree, const std::string& root, unsigned pick, bool folder) const {
    static const char* const folders[] = {"F1", "F2", "F3"};
    static const char* const drills[] = {"a.drl", "b.drl", "c.drl"};
    static const char* const sessions[] = {"s.ses", "t.ses"};
    std::vector<std::string> places{root};
    for (const auto& f : candidates(tree, true, root)) places.push_back(f);
    const std::string place = places[pick % places.size()];
    pick /= unsigned(places.size());
    for (int attempt = 0; attempt < 3; ++attempt, ++pick) {
        const std::string name = folder ? folders[pick % 3] : scenario::rootOf(root) == "Drills" ? drills[pick % 3] : sessions[pick % 2];
        if (!tree.contains(place + "/" + name)) return place + "/" + name;
    }
    return "";
}

// Where each of A's items stands in the cloud: a folder A's journal links to a cloud folder is where the cloud has
// that folder, anything else is where its parent is.
std::map<std::string, std::string> RandomSync::cloudPlaces(const Tree& local, const Tree& cloud) {
    std::map<std::int64_t, std::string> cloudFolders;
    for (const auto& [path, item] : cloud) {
        if (item.folder && item.cloudId != -1) cloudFolders[item.cloudId] = path;
    }
    std::map<std::string, std::int64_t> linked;
    for (const char* root : {"Drills", "Sessions"}) {
        for (const auto& row : utils::CloudDatabase::getInstance(root)->getFiles()) {
            if (row.folder && row.cloudId != -1) linked[std::string(root) + "/" + row.filePath] = row.cloudId;
        }
    }
    std::map<std::string, std::string> out;
    for (const auto& [path, item] : local) {   // a folder comes before what it holds
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string parent = path.substr(0, slash);
        const auto up = out.find(parent);
        std::string here = (up == out.end() ? parent : up->second) + path.substr(slash);
        if (const auto id = linked.find(path); item.folder && id != linked.end()) {
            if (const auto there = cloudFolders.find(id->second); there != cloudFolders.end()) here = there->second;
        }
        out[path] = here;
    }
    return out;
}

bool RandomSync::handOver(int ends, const std::function<void()>& go, std::optional<SessionsHeld>& held) {
    handover_.arm(ends);
    go();
    if (!waitFor([&] { return handover_.kept(); })) {
        handover_.arm(0);
        return false;
    }
    held.emplace(*this, std::adopt_lock);
    return true;
}

// A acts while its engines still have work from the steps before, at a point the plan picks: before that work
// begins, while its change fetch waits for its reply, or while its first transfer does. Where the step met a
// session was once left to the machine's load, and a failing seed did not replay. Holds the session flag, or returns
// the name of the hold the session waits on.
std::string RandomSync::actMidway(int index, const Step& step, std::optional<SessionsHeld>& held) {
    if (!held) held.emplace(*this);
    const unsigned point = step.pick[2] / 2 % 6;
    if (point == 0 || utils::FileSystem::enginesIdle()) return "";
    if (point >= 3) {
        // Between two steps of the worker of the root A acts on: a stage of its decisions or an action of its phase.
        pause_.arm(step.pick[2] % 2 ? "Sessions" : "Drills", int(1 + step.pick[2] / 12 % 12));
        // A sessions worker that took the flag first may be the one held (here and below): the drills root then
        // never starts.
        letGo(held, [&] { return !pause_.held().empty(); });
        waitFor([&] { return !pause_.held().empty() || utils::FileSystem::enginesIdle(); });
        if (const std::string at = pause_.held(); !at.empty()) return "step " + at;
        pause_.release();
        held.emplace(*this);
        return "";
    }
    const std::string name = (point == 1 ? "fetch-" : "transfer-") + std::to_string(index);
    if (point == 1) {
        hold(name, "GetAllAfterTime", true);
    } else {
        hold(name, scenario::target::DOWNLOAD, true);
        fault({{"action", "hold"}, {"name", name}, {"path", "^/api/(drills|session|fs)"}, {"after", true},
               {"methods", {"POST", "PUT", "PATCH", "DELETE"}}});
    }
    letGo(held, [&] { return isHeld(name); });
    waitFor([&] { return isHeld(name) || utils::FileSystem::enginesIdle(); });
    if (isHeld(name)) return name;
    // The work ended without such a request: A acts after it.
    dropHold(name);
    held.emplace(*this);
    return "";
}

void RandomSync::apply(int index, const Step& step) {
    // No session starts between the step and its fault: a save's own session would otherwise race the fault.
    std::optional<SessionsHeld> held;
    if (flagKept_) {
        held.emplace(*this, std::adopt_lock);
        flagKept_ = false;
        // B acts once A's engines are idle: what they asked for meanwhile runs first.
        if (!step.onA) letGo(held);
    }
    const std::string midway = replayable_ && step.onA ? actMidway(index, step, held) : "";
    awaitTurn(step.onA);
    if (HasFatalFailure()) return;
    if (replayable_ && !held && midway.empty()) held.emplace(*this);
    const Tree view = step.onA ? localTree() : cloudTree();
    // A's engines run while A acts: a document A makes may meet the cloud's one of its place and be joined with it
    // before the look after the step, which then finds only one of the two.
    const Tree cloudBefore = step.onA ? cloudTree() : view;
    const std::string root = step.pick[2] % 2 ? "Sessions" : "Drills";
    const bool folderOp = step.op == Op::CreateFolder || step.op == Op::RenameFolder || step.op == Op::MoveFolder ||
                          step.op == Op::DeleteFolder;
    const auto items = candidates(view, folderOp, root);
    const std::string item = items.empty() ? "" : items[step.pick[0] % items.size()];
    std::string done = std::string(step.onA ? "A " : "B ") + kOpNames[int(step.op)];
    const auto newIdentity = [&] { return "d" + std::to_string(++oracle_.identities); };
    bool ok = true;
    // A acts while its own engines run: one of them may have taken the item away or brought an item down to the
    // destination since the view was read. The store then refuses, as it must: a person would see the change.
    // A move's folder may have gone too (removed here as the other device deleted it).
    const auto overtaken = [&](const std::string& path, const std::string& destination,
                               const std::string& into = "") {
        const Tree now = localTree();
        const bool was = !now.contains(path) || (!destination.empty() && now.contains(destination)) ||
                         (into.find('/') != std::string::npos && !now.contains(into));
        if (was) done += " (refused: changed meanwhile by A's engine)";
        return was;
    };
    switch (step.op) {
    case Op::CreateDocument:
    case Op::CreateOnDisk:
    case Op::CreateFolder: {
        const std::string path = freePlace(view, root, step.pick[1], step.op == Op::CreateFolder);
        if (path.empty()) break;
        done += " " + path;
        if (step.op == Op::CreateFolder) {
            ok = step.onA ? createFolderA(path) : createFolderB(path) > 0;
        } else {
            const std::string text = oracle_.write(index, step.onA, newIdentity(), path);
            if (step.op == Op::CreateOnDisk) writeBehind(path, text);
            else ok = step.onA ? saveA(path, text) : createDocumentB(path, text) > 0;
        }
        break;
    }
    case Op::EditDocument:
    case Op::EditOnDisk: {
        const auto mark = item.empty() ? std::nullopt : documentMark(view.at(item).bytes);
        if (!mark) break;
        // A's editor saves the document it holds, held against the engine's moves: one of them may have taken it
        // away since the view was read, and a save to the empty path is a new document, no edit of that one.
        // The edit is made over the version the device holds as it writes: the store's save under its lock, the
        // edit on disk over what the opened file holds.
        int over = mark->second;
        std::optional<utils::StoreBatch> still;
        if (step.onA && step.op == Op::EditDocument) {
            still.emplace(storeA(scenario::rootOf(item)));
            if (overtaken(item, "")) break;
            if (const auto held = scenario::markAt(localTree(), item); held && held->first == mark->first)
                over = held->second;
        }
        // Edited in place on disk: the open file follows the engine's moves, and one that took it away before the
        // open leaves nothing to edit (written at the empty path, it would be a new document).
        const auto write = [&] { return oracle_.write(index, step.onA, mark->first, item, over); };
        if (step.op == Op::EditOnDisk) {
            const auto writeOver = [&](const std::string& before) {
                if (const auto held = documentMark(before); held && held->first == mark->first) over = held->second;
                return write();
            };
            if (!editBehind(item, writeOver)) {
                done += " (refused: changed meanwhile by A's engine)";
                break;
            }
        } else {
            const std::string text = write();
            if (step.onA) ok = saveA(item, text);
            else editB(item, text);
        }
        done += " " + item + " to version " + std::to_string(oracle_.versions[mark->first]);
        break;
    }
    case Op::RenameDocument:
    case Op::RenameFolder: {
        if (item.empty()) break;
        const std::string to = freePlace(view, item.substr(0, item.rfind('/')), step.pick[1], folderOp);
        if (to.empty() || to.find('/', item.rfind('/') + 1) != std::string::npos) break;
        const std::string name = to.substr(to.rfind('/') + 1);
        done += " " + item + " to " + name;
        bool moved = true;
        if (step.onA) ok = (moved = renameA(item, name)) || overtaken(item, to);
        else renameB(item, name);
        if (moved) oracle_.moved(index, step.onA, view, item);
        break;
    }
    case Op::MoveDocument:
    case Op::MoveFolder: {
        if (item.empty()) break;
        std::vector<std::string> places{root};
        for (const auto& f : candidates(view, true, root)) {
            if (f != item && !f.starts_with(item + "/")) places.push_back(f);
        }
        const std::string place = places[step.pick[1] % places.size()];
        const std::string name = item.substr(item.rfind('/') + 1);
        if (place == item.substr(0, item.rfind('/')) || view.contains(place + "/" + name)) break;
        done += " " + item + " into " + place;
        bool moved = true;
        if (step.onA) ok = (moved = moveA(item, place)) || overtaken(item, place + "/" + name, place);
        else moveB(item, place);
        if (moved) oracle_.moved(index, step.onA, view, item);
        break;
    }
    case Op::DeleteDocument:
    case Op::DeleteFolder:
        if (item.empty()) break;
        done += " " + item;
        // A folder takes along what either device sees in it.
        oracle_.deleted(index, step.onA, localTree(), item);
        oracle_.deleted(index, step.onA, cloudTree(), item);
        if (step.onA) ok = deleteA(item) || overtaken(item, "");
        else deleteB(item);
        break;
    case Op::Count:
        break;
    }
    EXPECT_TRUE(ok) << done;
    if (!step.onA) lastSecondB_ = std::int64_t(serviceNow());
    {
        const Tree local = localTree(), cloud = cloudTree();
        oracle_.noteJoins(local, cloud, cloudPlaces(local, cloud));
        if (step.onA) oracle_.noteJoins(local, cloudBefore, cloudPlaces(local, cloudBefore));
    }
    if (step.fault != -1) {
        const scenario::FaultKind& kind = scenario::faultKinds()[std::size_t(step.fault)];
        scenario::Json spec = kind.spec;
        spec["path"] = kTargets[step.target];
        // A removal made answers a success without data: the same reply to one not made would be a service claiming
        // what it did not do, which no client can tell. A folder move answered by a bare success is checked against
        // the service's listing, so that reply may come whether the move was made or not.
        if (kind.dataless) spec["methods"] = {"GET", "POST", "PUT", "PATCH"};
        fault(spec);
        done += std::string(", fault ") + kind.name + " on " + kTargets[step.target];
    }
    const auto releaseMidway = [&] {
        if (midway.starts_with("step ")) pause_.release();
        else if (!midway.empty()) dropHold(midway);
    };
    if (midway.starts_with("step ")) done += " (before the session's " + midway.substr(5) + ")";
    else if (!midway.empty())
        done += std::string(" (while a session waited for its ") + (midway.starts_with("fetch") ? "fetch" : "first transfer") + ")";
    done += ", " + std::to_string(step.sessions) + " session(s)";
    log_ += "  " + std::to_string(index) + ": " + done + "\n";
    if (replayable_) {
        // The session A met counts as the first of the step's; it hands the flag back also when the step asks none.
        bool ok = midway.empty() || handOver(1, releaseMidway, held);
        if (const int left = step.sessions - (midway.empty() ? 0 : 1); ok && left > 0)
            // A session that came first (a retry come due) may hand the flag back before the drills root is asked.
            ok = handOver(left, [&] { kick(held, [&] { return handover_.kept(); }); }, held);
        ASSERT_TRUE(ok) << "A hangs: a session never ends; the end of fssp.log:\n" << logTail();
        if (held) {
            held->keep();
            flagKept_ = true;
        }
        return;
    }
    releaseMidway();
    if (step.sessions > 0) {
        ASSERT_TRUE(runSessions(step.sessions, held)) << "A hangs: a session never ends; the end of fssp.log:\n" << logTail();
    }
}

void RandomSync::runSeed(unsigned seed, int stepCount) {
    oracle_ = {};
    log_.clear();
    lastSecondB_ = -1;
    const auto outside = outsideLibrary();
    if (replayable_) {
        // The engines' first sessions, as they start, would race the first step's for the flag.
        startA();
        ASSERT_TRUE(waitFor([] { return utils::FileSystem::enginesIdle(); })) << "A hangs as it starts";
    }
    const auto steps = plan(seed, stepCount);
    // Drawn apart from the plan, which stays the same in every form.
    std::mt19937 waits(seed ^ 0x5eedu);
    for (std::size_t i = 0; i < steps.size() && !HasFatalFailure(); ++i) {
        if (throttled_ && waits() % 4 == 0) {
            log_ += "  (the fetch throttle's time passes)\n";
            letTimePass(utils::FileSystem::timing().fetchThrottle + 1, flagKept_);
        }
        apply(int(i), steps[i]);
    }
    if (HasFatalFailure()) {
        // A hang: the settle would wait for it as long again.
        std::cout << "seed " << seed << " (replay: " << replayForm()
                  << "VELLORA_SYNC_SEED=" << seed
                  << (stepCount != kSteps ? " VELLORA_SYNC_STEPS=" + std::to_string(stepCount) : std::string())
                  << "), operations:\n" << log_;
        return;
    }
    log_ += "  then: faults off, settle\n";
    dropKeptFlag();
    clearFaults();
    settle();
    expectConverged();
    const Tree final = localTree();
    std::map<std::string, std::vector<std::string>> where;
    std::map<std::string, std::map<int, std::vector<std::string>>> held;   // paths by identity and version
    for (const auto& [path, item] : final) {
        if (item.folder) continue;
        const auto mark = documentMark(item.bytes);
        if (!mark || !oracle_.written.contains(withoutSessionName(item.bytes))) {
            ADD_FAILURE() << path << " holds what no device wrote: " << item.bytes;
            continue;
        }
        where[mark->first].push_back(path);
        const int version = mark->second;
        held[mark->first][version].push_back(path);
        // A version no later one was written over is a text one device saved last (a kept copy holds such a one).
        EXPECT_TRUE(version == oracle_.lastA[mark->first] || version == oracle_.lastB[mark->first] ||
                    !oracle_.editedOver(mark->first, version) || oracle_.renamedOverDeletion(mark->first, version))
            << path << " holds version " << version << ", which is neither device's last write nor one no edit was"
            << " made over";
    }
    // One document at two paths is a text twice; two texts of it, neither written over the other, are the two sides
    // of a change made on both (one kept as a copy).
    for (const auto& [identity, versions] : held) {
        if (oracle_.joined.contains(identity)) continue;
        for (const auto& [version, paths] : versions) {
            if (paths.size() > 1) ADD_FAILURE() << identity << " exists twice: " << paths[0] << ", " << paths[1];
            for (const auto& [other, otherPaths] : versions) {
                if (other != version && oracle_.descends(identity, other, version))
                    ADD_FAILURE() << identity << " exists twice: " << paths[0] << " holds version " << version
                                  << ", which " << otherPaths[0] << " (version " << other << ") was written over";
            }
        }
    }
    // A document may be gone only when some delete came after every write of the other device.
    const auto deletionJustified = [&](const std::string& identity, const std::vector<Oracle::Event>& writes) {
        bool justified = false;
        for (const auto& d : oracle_.deletes[identity]) {
            bool afterOthers = true;
            for (const auto& w : writes) afterOthers = afterOthers && (w.onA == d.onA || w.step < d.step);
            justified = justified || afterOthers;
        }
        return justified;
    };
    for (const auto& [identity, writes] : oracle_.writes) {
        if (where.contains(identity) || oracle_.joined.contains(identity)) continue;
        EXPECT_TRUE(deletionJustified(identity, writes))
            << identity << " is gone though the other device wrote it after every delete";
    }
    // Nothing a device saved is lost: its last saved version of each document, unless a later edit was made over it,
    // is in the library, under its name or as a kept copy (both sides agree, checked above), or the document went
    // with a deletion as above.
    for (const auto& [identity, writes] : oracle_.writes) {
        if (oracle_.joined.contains(identity) || deletionJustified(identity, writes)) continue;
        for (const auto* last : {&oracle_.lastA, &oracle_.lastB}) {
            const auto it = last->find(identity);
            if (it == last->end() || oracle_.editedOver(identity, it->second)) continue;
            // A device deleted that very version once it held it: gone by a coach's own choice.
            const auto& deletes = oracle_.deletes[identity];
            if (std::any_of(deletes.begin(), deletes.end(), [&](const auto& d) { return d.version == it->second; }))
                continue;
            const bool kept = held.contains(identity) && held[identity].contains(it->second);
            EXPECT_TRUE(kept) << identity << ": " << (last == &oracle_.lastA ? "A" : "B") << "'s last saved version "
                              << it->second << " is nowhere in the library";
        }
    }
    EXPECT_EQ(outsideLibrary(), outside) << "something outside the library changed";
    // A replay shows what the seed did also when it passed, to compare with the run that failed.
    if (HasFailure() || std::getenv("VELLORA_SYNC_SEED"))
        std::cout << "seed " << seed << " (replay: " << replayForm()
                  << "VELLORA_SYNC_SEED=" << seed
                  << (stepCount != kSteps ? " VELLORA_SYNC_STEPS=" + std::to_string(stepCount) : std::string())
                  << "), operations:\n" << log_ << "A at the end:\n" << scenario::describe(final)
                  << "sessions: " << count(fssp(), "] SESSION START") << ", drill and session change fetches: "
                  << countRequests("GET", scenario::target::DRILL_CHANGES) +
                         countRequests("GET", scenario::target::SESSION_CHANGES)
                  << "\n";
}

TEST_P(RandomSync, BothDevicesConverge) { runSeed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CiSeeds, RandomSync, ::testing::ValuesIn(kCiSeeds));

class RandomSyncReplayable : public RandomSync {
public:
    RandomSyncReplayable() { replayable_ = true; }
};

TEST_P(RandomSyncReplayable, BothDevicesConverge) { runSeed(GetParam()); }

INSTANTIATE_TEST_SUITE_P(CiSeeds, RandomSyncReplayable, ::testing::ValuesIn(kReplayableCiSeeds));

// VELLORA_SYNC_SEED=<seed> replays one seed; VELLORA_SYNC_SEEDS=<n> adds n seeds from the clock; VELLORA_SYNC_STEPS
// makes their plans longer or shorter; VELLORA_SYNC_REPLAYABLE=1 lets the plan decide where A meets its sessions
// (see actMidway); VELLORA_SYNC_THROTTLED=1 keeps the engine's fetch throttle. Each seed is a test of its own (RandomSyncMore.Seed/<seed>), on a fresh
// library and account.
std::vector<unsigned> seedsFromTheEnvironment() {
    std::set<unsigned> seeds;
    if (const char* one = std::getenv("VELLORA_SYNC_SEED")) seeds.insert(unsigned(std::strtoul(one, nullptr, 10)));
    if (const char* many = std::getenv("VELLORA_SYNC_SEEDS")) {
        std::random_device device;
        for (long i = std::strtol(many, nullptr, 10); i > 0; --i) seeds.insert(device());
    }
    return {seeds.begin(), seeds.end()};
}

class RandomSyncMore : public RandomSync {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RandomSyncMore);

TEST_P(RandomSyncMore, Seed) {
    const char* steps = std::getenv("VELLORA_SYNC_STEPS");
    runSeed(GetParam(), steps ? int(std::strtol(steps, nullptr, 10)) : kSteps);
}

INSTANTIATE_TEST_SUITE_P(, RandomSyncMore, ::testing::ValuesIn(seedsFromTheEnvironment()),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
