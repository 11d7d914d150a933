-- ardour7-lua new_session.lua FOLDER NAME
-- A new 48 kHz session with one stereo track, saved and closed.
dofile(debug.getinfo(1, "S").source:match("^@(.*/)") .. "common.lua")
local folder, name = arg[1], arg[2]

local function build()
	start_engine()
	assert(create_session(folder, name, 48000), "Ardour could not create the session")
	local tracks = Session:new_audio_track(2, 2, nil, 1, kTrackName, ARDOUR.PresentationInfo.max_order,
	                                       ARDOUR.TrackMode.Normal, true)
	assert(tracks:size() == 1, "Ardour made no track")
	wait_until_connected(tracks:front())
	report("created", Session:nominal_sample_rate(), Session:get_block_size())
	save()
end

build()
close()
