// tesmar-capture-corpus: writes the seeds of the fuzz targets. A listen server and one client
// play the default map over the in-memory network, the client sacrificing a piece every two
// seconds through its character; what each side received becomes the seeds of the other side's
// packet decoder, and the shipped content files those of the content reader.
//
// Usage: tesmar-capture-corpus CORPUS_DIR [SECONDS]
#include "DraggableActor.h"
#include "Engine/EngineLoop.h"
#include "EngineUtils.h"
#include "FuzzMachine.h"
#include "GameFramework/PlayerController.h"
#include "Net/MemoryNetwork.h"
#include "Net/NetMessages.h"
#include "Net/ServerNetDriver.h"
#include "PacketSequence.h"
#include "QelvCharacter.h"
#include "RecordingTransport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace
{
constexpr uint16 Port = 7777;
constexpr float FrameSeconds = 1.f / 30.f;
constexpr int32 FramesPerSacrifice = 60;
// Enough update packets to cover what a match sends; the rest say the same again.
constexpr size_t MaxUpdateSeeds = 24;

using FPackets = std::vector<std::vector<uint8>>;

void WriteSeed(const std::filesystem::path& File, const FPackets& Packets)
{
    const std::vector<uint8> Bytes = PacketSequence::Join(Packets);
    std::ofstream(File, std::ios::binary)
        .write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

std::string Numbered(const char* Stem, size_t Index)
{
    char Name[64];
    std::snprintf(Name, sizeof(Name), "%s-%04zu", Stem, Index);
    return Name;
}

// Each call alone, then all of them in order.
void WriteServerSeeds(const std::filesystem::path& Folder, const FPackets& Calls)
{
    for (size_t Index = 0; Index < Calls.size(); ++Index)
    {
        WriteSeed(Folder / Numbered("call", Index), {Calls[Index]});
    }
    WriteSeed(Folder / "all-calls", Calls);
}

// A later packet means something only to a client that holds the actors it names, so each seed
// is the spawns and destroys that came before it, then the packet itself.
void WriteClientSeeds(const std::filesystem::path& Folder, const FPackets& Received)
{
    const auto IsUpdate = [](const std::vector<uint8>& Packet)
    { return !Packet.empty() && Packet[0] == uint8(ENetMessageType::UpdateActors); };
    const size_t Updates = size_t(std::count_if(Received.begin(), Received.end(), IsUpdate));
    const size_t UpdateStride = std::max<size_t>(1, Updates / MaxUpdateSeeds);
    FPackets History;
    size_t UpdateIndex = 0;
    for (size_t Index = 0; Index < Received.size(); ++Index)
    {
        const std::vector<uint8>& Packet = Received[Index];
        const bool bUpdate = IsUpdate(Packet);
        if (!bUpdate || UpdateIndex++ % UpdateStride == 0)
        {
            FPackets Seed = History;
            Seed.push_back(Packet);
            WriteSeed(Folder / Numbered("packet", Index), Seed);
        }
        if (!bUpdate)
        {
            History.push_back(Packet);
        }
    }
}

void WriteContentSeeds(const std::filesystem::path& Folder)
{
    const std::filesystem::path Root = FFuzzMachine::ContentRoot();
    for (const std::filesystem::directory_entry& Entry : std::filesystem::recursive_directory_iterator(Root))
    {
        if (Entry.is_regular_file() && Entry.path().extension() == ".json")
        {
            std::string Name = std::filesystem::relative(Entry.path(), Root).string();
            std::replace(Name.begin(), Name.end(), '/', '_');
            std::filesystem::copy_file(Entry.path(), Folder / Name);
        }
    }
}

AQelvCharacter* LocalCharacter(UWorld* World)
{
    APlayerController* Controller = World->GetFirstPlayerController();
    return Controller && Controller->IsLocalController() ? Cast<AQelvCharacter>(Controller->GetPawn()) : nullptr;
}

// The largest piece left, so that the calls cover every shape of the map.
void SacrificeAPiece(FFuzzMachine& Client)
{
    FMachine::FScope Scope(Client.GetMachine());
    AQelvCharacter* Character = LocalCharacter(Client.GetWorld());
    ADraggableActor* Largest = nullptr;
    for (TActorIterator<ADraggableActor> Piece(Client.GetWorld()); Piece; ++Piece)
    {
        Largest = !Largest || Piece->StaticMeshes.Num() > Largest->StaticMeshes.Num() ? *Piece : Largest;
    }
    if (Character && Largest)
    {
        Character->SacrificePiece(Largest);
    }
}
} // namespace

int main(int ArgumentCount, char** Arguments)
{
    if (ArgumentCount < 2)
    {
        std::fprintf(stderr, "usage: %s CORPUS_DIR [SECONDS]\n", Arguments[0]);
        return 2;
    }
    const std::filesystem::path Corpus = Arguments[1];
    const float Seconds = ArgumentCount > 2 ? std::stof(Arguments[2]) : 30.f;
    FEngineLoop::PreInit();

    FMemoryNetwork Network;
    FPackets ServerReceived;
    FPackets ClientReceived;
    std::unique_ptr<FFuzzMachine> Server = FFuzzMachine::Start("Server", NM_ListenServer);
    std::unique_ptr<FFuzzMachine> Client = FFuzzMachine::Start("Client", NM_Client);
    if (!Server || !Client)
    {
        return 1;
    }
    {
        FMachine::FScope Scope(Server->GetMachine());
        Server->SetDriver(std::make_unique<FServerNetDriver>(
            Server->GetWorld(), std::make_unique<FRecordingTransport>(Network.Listen(Port), ServerReceived)));
    }
    {
        FMachine::FScope Scope(Client->GetMachine());
        Client->SetDriver(std::make_unique<FClientNetDriver>(
            Client->GetWorld(), std::make_unique<FRecordingTransport>(Network.Connect(Port), ClientReceived),
            Client->MakeClassResolver()));
    }
    for (int32 Frame = 1; Frame * FrameSeconds <= Seconds; ++Frame)
    {
        if (Frame % FramesPerSacrifice == 0)
        {
            SacrificeAPiece(*Client);
        }
        Server->Tick(FrameSeconds);
        Client->Tick(FrameSeconds);
        Network.AdvanceTime(FrameSeconds);
    }

    for (const char* Target : {"server_packet", "client_packet", "content"})
    {
        std::filesystem::remove_all(Corpus / Target);
        std::filesystem::create_directories(Corpus / Target);
    }
    WriteServerSeeds(Corpus / "server_packet", ServerReceived);
    WriteClientSeeds(Corpus / "client_packet", ClientReceived);
    WriteContentSeeds(Corpus / "content");
    std::printf("%zu packets to the server, %zu to the client\n", ServerReceived.size(), ClientReceived.size());
    return 0;
}
